// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <utility>

#include "platform/descriptor.h"
#include "platform/program.h"
#include "platform/terminal/signals.h"

namespace terminal_output {
namespace {

using Clock = std::chrono::steady_clock;

// CAN: a terminal drops an escape sequence (or a string: an image) that it
// has begun; a printing character cut in half shows as one wrong cell at
// worst.
constexpr std::string_view kCancel = "\x18";

std::optional<Clock::time_point> deadline;
// The terminal as the program's standard output has it, and a description
// of the same terminal of the program's own, non-blocking for good, or -1.
int terminal_fd = -1;
int own_fd = -1;
int input_fd = -1;
std::function<void()> read_keys;
bool cut_short = false;  // the last write to the terminal did not take every byte
bool flushed = false;    // the way out begins after the terminal lost what it had not read

// One poll on the terminal's room, its keyboard and the signals' pipe. The
// pipe's wake-ups for a resize or a suspension are taken here and given
// again once the write is over, for the key wait that acts on them.
int WaitForRoomOrKeys(int fd, bool& wokenMeanwhile) {
  pollfd fds[3] = {{fd, POLLOUT, 0}, {signals::WakeFd(), POLLIN, 0}, {input_fd, POLLIN, 0}};
  const nfds_t count = input_fd >= 0 && read_keys ? 3 : 2;
  if (poll(fds, count, -1) < 0 && errno != EINTR) return errno;
  if (count == 3 && (fds[2].revents & POLLIN)) {
    read_keys();
  } else if (count == 3 && (fds[2].revents & (POLLHUP | POLLERR))) {
    program::NoteSignal(SIGHUP);  // the terminal is gone
  }
  if (program::SignalPending()) return EINTR;
  if (fds[1].revents & POLLIN) {
    signals::DrainWake();
    wokenMeanwhile = true;
  }
  return 0;
}

// The standard descriptors are shared with the shell that started the
// program, so one of them is non-blocking only for the time of the write;
// the terminal's own description needs nothing.
bool WriteNonBlocking(int fd, std::string_view bytes, descriptor::OnEndSignal onEnd,
                      const descriptor::RoomWait& waitForRoom) {
  if (fd == terminal_fd && own_fd >= 0) return descriptor::WriteAll(own_fd, bytes, onEnd, waitForRoom) == 0;
  const int flags = fcntl(fd, F_GETFL);
  const bool changed = flags >= 0 && (flags & O_NONBLOCK) == 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
  const bool all = descriptor::WriteAll(fd, bytes, onEnd, waitForRoom) == 0;
  if (changed) fcntl(fd, F_SETFL, flags);
  return all;
}

bool WriteRunning(int fd, std::string_view bytes) {
  bool woken = false;
  const bool all = WriteNonBlocking(fd, bytes, descriptor::OnEndSignal::StopWriting,
                                    [&woken](int out) { return WaitForRoomOrKeys(out, woken); });
  if (woken) signals::WakeAgain();
  return all;
}

// The first bytes after the flush go to the terminal: Leaving is given it.
bool WriteLeaving(int fd, std::string_view bytes) {
  if (flushed) {
    flushed = false;
    WriteNonBlocking(fd, kCancel, descriptor::OnEndSignal::Finish, descriptor::Until(*deadline));
  }
  return WriteNonBlocking(fd, bytes, descriptor::OnEndSignal::Finish, descriptor::Until(*deadline));
}

bool HasRoom(int fd) {
  pollfd ready{fd, POLLOUT, 0};
  return poll(&ready, 1, 0) == 1 && (ready.revents & POLLOUT) != 0;
}

}  // namespace

void UseTerminal(int fd) {
  if (own_fd >= 0) close(own_fd);
  own_fd = -1;
  terminal_fd = fd;
  if (fd < 0) return;
  // Opening the terminal anew gives a description that no other process shares.
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  own_fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (own_fd >= 0 && !isatty(own_fd)) {
    close(own_fd);
    own_fd = -1;
  }
}

void WatchInput(int inputFd, std::function<void()> readKeys) {
  input_fd = inputFd;
  read_keys = std::move(readKeys);
}

// While the program runs only the terminal is written to.
bool Write(int fd, std::string_view bytes) {
  if (deadline) return WriteLeaving(fd, bytes);
  cut_short = !WriteRunning(fd, bytes);
  return !cut_short;
}

void Leaving(std::chrono::milliseconds budget, int terminalFd) {
  deadline = Clock::now() + budget;
  if (terminalFd >= 0 && (cut_short || !HasRoom(terminalFd))) {
    tcflush(terminalFd, TCOFLUSH);
    flushed = true;
  }
}

}  // namespace terminal_output
