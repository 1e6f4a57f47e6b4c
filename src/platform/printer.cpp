// Printed bytes are gathered and handed over at every form feed (the end of
// a page) and when the buffer is full, so a report costs few system calls;
// Flush and Close hand over the rest.
#include "platform/printer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/program.h"

namespace printer {
namespace {

constexpr std::size_t kBufferLimit = 64 * 1024;

struct PrinterState {
  std::string destination;
  std::string pending;
  int fd = -1;
  FILE* pipe = nullptr;
};

PrinterState state;

bool IsPipe() { return !state.destination.empty() && state.destination[0] == '|'; }

[[noreturn]] void Fail(int err) {
  program::RunError(err == ENOSPC || err == EFBIG || err == EDQUOT ? 101 : 160,
                    "print to " + state.destination);
}

void Start() {
  if (IsPipe()) {
    std::signal(SIGPIPE, SIG_IGN);  // a spooler that stops reading is a write fault, not our end
    state.pipe = popen(state.destination.c_str() + 1, "w");
    if (state.pipe == nullptr) Fail(errno);
    state.fd = fileno(state.pipe);
  } else {
    state.fd = open(state.destination.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (state.fd < 0) Fail(errno);
  }
}

void Hand(std::string_view bytes) {
  if (bytes.empty()) return;
  if (state.fd < 0) Start();
  while (!bytes.empty()) {
    const ssize_t n = write(state.fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail(n < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

std::string DestinationFromEnvironment() {
  const char* value = std::getenv("CARDOLOG_PRINTER");
  return value != nullptr && *value != '\0' ? value : "LPT1.PRN";
}

void Open(std::string destination) {
  Close();
  state = PrinterState{};
  state.destination = std::move(destination);
}

void Write(std::string_view bytes) {
  state.pending += bytes;
  if (state.pending.size() >= kBufferLimit || bytes.find('\f') != std::string_view::npos) Flush();
}

void Flush() {
  std::string bytes;
  bytes.swap(state.pending);
  Hand(bytes);
}

void Close() {
  Flush();
  if (state.pipe != nullptr) {
    const int status = pclose(state.pipe);
    state.pipe = nullptr;
    state.fd = -1;
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(EIO);
  } else if (state.fd >= 0) {
    const int fd = state.fd;
    state.fd = -1;
    if (close(fd) != 0) Fail(errno);
  }
}

}  // namespace printer
