// SPDX-License-Identifier: MIT
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/descriptor.h"
#include "platform/program.h"

namespace standard_streams {
namespace {

constexpr std::size_t kOutputPiece = 64 * 1024;
constexpr std::size_t kInputPiece = 64 * 1024;

struct Output {
  std::string pending;
  void (*beforeHanding)() = nullptr;
  bool failed = false;
  bool readerGone = false;
  std::string reason;
};
Output output;

struct Input {
  std::string buffer;
  std::size_t start = 0;  // the first byte not yet returned
  bool skipping = false;  // the rest of a line cut to kMaxInputLine is dropped up to its "\n"
  bool ended = false;
  std::string reason;
};
Input input;

void FailOutput(int err) {
  output.failed = true;
  output.readerGone = err == EPIPE;
  output.reason = std::strerror(err);
  output.pending.clear();
}

void Hand(std::string_view bytes) {
  // A reader that has gone is a failed write, not the end of the program:
  // the work (filing, above all) goes on. main() has ignored SIGPIPE already;
  // this covers a test that writes here without it.
  static const bool ignoringBrokenPipe = (IgnoreBrokenPipes(), true);
  (void)ignoringBrokenPipe;
  if (output.failed || bytes.empty()) return;
  if (output.beforeHanding != nullptr) output.beforeHanding();
  const int err = descriptor::WriteAll(STDOUT_FILENO, bytes);
  if (err != 0) FailOutput(err == descriptor::kNothingTaken ? ENOSPC : err);
}

// Whether a read of standard input would return at once.
bool InputReady() {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    const int n = poll(&fd, 1, 0);
    if (n >= 0) return n > 0;
    if (!program::RetryAfter(errno)) return true;  // let the read say what is wrong
  }
}

}  // namespace

void OpenClosedOnNull() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number is this one: 0, 1 and 2 are filled in order.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

bool InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }
bool OutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void Write(std::string_view bytes) {
  if (output.failed) return;
  if (output.pending.size() + bytes.size() < kOutputPiece) {
    output.pending += bytes;
    return;
  }
  Flush();
  if (bytes.size() >= kOutputPiece)
    Hand(bytes);
  else
    output.pending += bytes;
}

bool Flush() {
  // The buffer keeps its memory: a long output reuses it, piece by piece,
  // instead of faulting a new one in each time.
  if (!output.failed && !output.pending.empty()) {
    Hand(output.pending);
    output.pending.clear();
  }
  return !output.failed;
}

void DoBeforeHanding(void (*hook)()) { output.beforeHanding = hook; }

bool Failed() { return output.failed; }
bool ReaderGone() { return output.readerGone; }

void EndAsByBrokenPipe() {
  std::signal(SIGPIPE, SIG_DFL);
  std::raise(SIGPIPE);
  _exit(128 + SIGPIPE);  // where SIGPIPE is blocked
}
const std::string& FailureReason() { return output.reason; }

bool ReadLine(std::string& line, const std::function<void()>& beforeWait) {
  for (;;) {
    const std::size_t end = input.buffer.find('\n', input.start);
    const std::size_t next = end == std::string::npos ? input.buffer.size() : end + 1;
    if (input.skipping) {
      // Up to and with the "\n" that ends the line cut short, nothing is kept.
      input.skipping = end == std::string::npos;
      input.start = next;
      if (!input.skipping) continue;
    } else if (end != std::string::npos || input.buffer.size() - input.start > kMaxInputLine ||
               (input.ended && input.start < input.buffer.size())) {
      const std::size_t stop = end == std::string::npos ? input.buffer.size() : end;
      const bool cut = stop - input.start > kMaxInputLine;
      line.assign(input.buffer, input.start, cut ? kMaxInputLine : stop - input.start);
      if (!cut && !line.empty() && line.back() == '\r') line.pop_back();
      input.skipping = cut && end == std::string::npos;
      input.start = next;
      return true;
    }
    if (input.ended) return false;
    input.buffer.erase(0, input.start);
    input.start = 0;
    if (!InputReady()) beforeWait();
    const std::size_t had = input.buffer.size();
    input.buffer.resize(had + kInputPiece);
    ssize_t n;
    do n = read(STDIN_FILENO, input.buffer.data() + had, kInputPiece);
    while (n < 0 && program::RetryAfter(errno));
    input.buffer.resize(had + static_cast<std::size_t>(n > 0 ? n : 0));
    if (n < 0) input.reason = std::strerror(errno);
    if (n <= 0) input.ended = true;
  }
}

const std::string& InputFailureReason() { return input.reason; }

Whole ReadWhole(const std::string& path, std::string& text, std::string& why) {
  int fd = STDIN_FILENO;
  if (!path.empty()) {
    do fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && program::RetryAfter(errno));
    if (fd < 0) {
      why = std::strerror(errno);
      return Whole::Failed;
    }
  }
  text.clear();
  ssize_t n = 0;
  for (;;) {
    const std::size_t had = text.size();
    if (had > kMaxWholeList) {
      if (fd != STDIN_FILENO) close(fd);
      text.clear();
      why = "longer than any list of cards (" + std::to_string(kMaxWholeList >> 20) + " MiB)";
      return Whole::TooLong;
    }
    text.resize(had + kInputPiece);
    do n = read(fd, text.data() + had, kInputPiece);
    while (n < 0 && program::RetryAfter(errno));
    text.resize(had + static_cast<std::size_t>(n > 0 ? n : 0));
    if (n <= 0) break;
  }
  if (n < 0) why = std::strerror(errno);
  if (fd != STDIN_FILENO) close(fd);
  return n == 0 ? Whole::Read : Whole::Failed;
}

void Reset() {
  output = Output{};
  input = Input{};
}

}  // namespace standard_streams
