// SPDX-License-Identifier: MIT
// Printed bytes are gathered and handed over at every form feed (the end of
// a page) and when the buffer is full, so a report costs few system calls.
// Every descriptor is non-blocking: a hand-over that cannot go on waits in
// interruptible::Wait, where a signal always reaches it, instead of in a
// write that only a signal could break.
#include "platform/printer/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/pc/display.h"
#include "platform/files/file_names.h"
#include "platform/closing_notes.h"
#include "platform/dos_codes.h"
#include "platform/interruptible.h"
#include "platform/program.h"
#include "platform/printer/spooler.h"

namespace printer {
namespace {

constexpr std::size_t kBufferLimit = 64 * 1024;
// How often a FIFO without a reader, and a busy device that cannot tell when
// it has room, are tried again.
constexpr int kReaderPollMs = 20;
constexpr int kBusyRetryMs = 10;

struct PrinterState {
  std::string destination;
  std::string pending;
  int fd = -1;                              // the file or device, from the first byte on
  spooler::Job job;                         // the spooler of the report being printed
  std::vector<spooler::Job> finishing;      // had their whole report, not ended within the wait
  std::string spoolerMessage;
  std::function<void(std::string_view)> sink;  // takes every byte instead of a file, when set
};

PrinterState state;

bool IsPipe() { return !state.destination.empty() && state.destination[0] == '|'; }

std::string Place() { return "print to " + state.destination; }

[[noreturn]] void Fail(int err) {
  program::RunError(err == ENOSPC || err == EFBIG || err == EDQUOT ? dos_codes::kDiskWriteError : dos_codes::kWriteFault, Place(), std::strerror(err));
}

// The job is over and has failed: it is let go before the program ends, so
// that nothing on the way out reports it a second time.
[[noreturn]] void JobFailed(spooler::Job& job) {
  state.spoolerMessage = spooler::FirstLine(job);
  const std::string why = spooler::Why(job);
  spooler::Release(job);
  job = spooler::Job{};
  program::RunError(dos_codes::kWriteFault, Place(), why);
}

// Its input is complete: ending it would gain nothing and lose the report.
void LeaveFinishing() {
  for (spooler::Job& job : state.finishing) {
    spooler::Collect(job);
    if (!spooler::Ended(job))
      closing_notes::Add("cardolog: the printer command is still running (process " + std::to_string(job.pid) +
                         "); the report was handed to it whole");
    spooler::LeaveRunning(job);
  }
  state.finishing.clear();
}

// Spoolers left finishing are reaped as soon as they are seen to have ended;
// a failure among them is the failure of the printer channel now.
void CheckFinishing() {
  for (std::size_t i = 0; i < state.finishing.size();) {
    spooler::Job& job = state.finishing[i];
    spooler::Collect(job);
    if (!spooler::Ended(job)) {
      ++i;
      continue;
    }
    spooler::Job done = job;
    state.finishing.erase(state.finishing.begin() + static_cast<std::ptrdiff_t>(i));
    if (spooler::Failed(done)) JobFailed(done);
    spooler::Release(done);
  }
}

void StartJob() {
  CheckFinishing();
  // A spooler that stops reading is a write fault of ours, not our end; and
  // its end is ours to collect, which a SIGCHLD ignored by whoever started
  // us would take away.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGCHLD, SIG_DFL);
  if (const int err = spooler::Start(state.job, state.destination.substr(1)); err != 0) Fail(err);
}

bool IsFifo(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

void OpenDestination() {
  const std::string path = dosfile::FindOnDisk(state.destination).path;
  for (;;) {
    state.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (state.fd >= 0) return;
    const int err = errno;
    if (program::RetryAfter(err)) continue;
    // A FIFO without a reader: a blocking open would wait for one where only
    // a signal could reach it, and not Ctrl+C typed.
    if (err == ENXIO && IsFifo(path)) {
      interruptible::Wait({}, kReaderPollMs);
      continue;
    }
    Fail(err);
  }
}

// The spooler stopped reading before the end of its job, which is a failure
// however it ends; it has ended, or is about to, and may say why.
[[noreturn]] void SpoolerQuit() {
  spooler::CloseInput(state.job);
  if (!spooler::AwaitEnd(state.job, spooler::Clock::now() + kJobWait)) spooler::EndGroup(state.job);
  JobFailed(state.job);
}

// Waits until the descriptor has room, reading what the spooler says
// meanwhile; true when the descriptor itself was seen ready. A pause instead
// waits a while without asking the descriptor.
bool AwaitRoom(int fd, bool pause) {
  std::array<pollfd, 2> fds{};
  std::size_t n = 0;
  if (!pause) fds[n++] = {fd, POLLOUT, 0};
  if (IsPipe() && state.job.output >= 0) fds[n++] = {state.job.output, POLLIN, 0};
  interruptible::Wait(std::span<pollfd>(fds.data(), n), pause ? kBusyRetryMs : -1);
  if (IsPipe()) spooler::Collect(state.job);
  return !pause && fds[0].revents != 0;
}

void Hand(std::string_view bytes) {
  if (bytes.empty()) return;
  if (state.sink) {
    state.sink(bytes);
    return;
  }
  // The printer may take its time with these bytes; the screen shows first
  // what the program has done up to them.
  display::Present();
  if (IsPipe()) {
    if (state.job.pid < 0) StartJob();
  } else if (state.fd < 0) {
    OpenDestination();
  }
  const int fd = IsPipe() ? state.job.input : state.fd;
  bool seenReady = false;
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      seenReady = false;
      continue;
    }
    const int err = n < 0 ? errno : ENOSPC;
    if (n < 0 && program::RetryAfter(err)) continue;
    if (n < 0 && (err == EAGAIN || err == EWOULDBLOCK)) {
      // A device whose driver cannot be polled (the parallel port's) always
      // reads as ready: after such a wait that did not help, the next one is a pause.
      seenReady = AwaitRoom(fd, seenReady);
      continue;
    }
    if (IsPipe() && err == EPIPE) SpoolerQuit();
    Fail(err);
  }
  if (IsPipe()) spooler::Collect(state.job);
}

void Flush() {
  std::string bytes;
  bytes.swap(state.pending);
  Hand(bytes);
}

void FinishJob() {
  spooler::CloseInput(state.job);
  display::Present();
  if (!spooler::AwaitEnd(state.job, spooler::Clock::now() + kJobWait)) {
    state.finishing.push_back(state.job);
    state.job = spooler::Job{};
    return;
  }
  if (spooler::Failed(state.job)) JobFailed(state.job);
  spooler::Release(state.job);
  state.job = spooler::Job{};
}

}  // namespace

std::string DestinationFromEnvironment() {
  const char* value = std::getenv("CARDOLOG_PRINTER");
  return value != nullptr && *value != '\0' ? value : "LPT1.PRN";
}

void Open(std::string destination) {
  Shutdown(false);
  state = PrinterState{};
  state.destination = std::move(destination);
}

void OpenSink(std::function<void(std::string_view)> sink, std::string name) {
  Open(std::move(name));
  state.sink = std::move(sink);
}

void Write(std::string_view bytes) {
  state.pending += bytes;
  if (state.pending.size() >= kBufferLimit || bytes.find('\f') != std::string_view::npos) Flush();
}

void EndReport() {
  Flush();
  if (state.job.pid >= 0) FinishJob();
  CheckFinishing();
}

void Close() {
  EndReport();
  LeaveFinishing();
  if (state.fd >= 0) {
    const int fd = state.fd;
    state.fd = -1;
    if (close(fd) != 0 && errno != EINTR) Fail(errno);
  }
}

void Shutdown(bool waitForReport) {
  state.pending.clear();
  if (state.job.pid >= 0) {
    spooler::CloseInput(state.job);
    if (waitForReport) {
      try {
        spooler::AwaitEnd(state.job, spooler::Clock::now() + kJobWait);
      } catch (const program::ProgramEnd&) {
        // Asked to end again while waiting: the wait is over.
      }
    }
    spooler::EndGroup(state.job);
    spooler::Release(state.job);
    state.job = spooler::Job{};
  }
  LeaveFinishing();
  if (state.fd >= 0) close(state.fd);
  state.fd = -1;
}

const std::string& SpoolerMessage() { return state.spoolerMessage; }

}  // namespace printer
