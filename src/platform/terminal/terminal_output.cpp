// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/descriptor.h"

namespace terminal_output {
namespace {

using Clock = std::chrono::steady_clock;

std::optional<Clock::time_point> deadline;

// A terminal that is gone takes nothing: the key wait will see the hang-up.
bool WriteBlocking(int fd, std::string_view bytes) {
  return descriptor::WriteAll(fd, bytes, descriptor::OnEndSignal::StopWriting) == 0;
}

// The descriptor is shared with the shell that started the program, so it
// is non-blocking only for the time of the write.
bool WriteBounded(int fd, std::string_view bytes) {
  const int flags = fcntl(fd, F_GETFL);
  const bool changed = flags >= 0 && (flags & O_NONBLOCK) == 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      if (left <= 0) break;
      pollfd ready{fd, POLLOUT, 0};
      poll(&ready, 1, static_cast<int>(left));
      continue;
    }
    break;
  }
  if (changed) fcntl(fd, F_SETFL, flags);
  return done == bytes.size();
}

}  // namespace

bool Write(int fd, std::string_view bytes) { return deadline ? WriteBounded(fd, bytes) : WriteBlocking(fd, bytes); }

void Leaving(std::chrono::milliseconds budget) { deadline = Clock::now() + budget; }

}  // namespace terminal_output
