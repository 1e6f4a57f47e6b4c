// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_output.h"

#include <fcntl.h>
#include <unistd.h>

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
  const bool all = descriptor::WriteAll(fd, bytes, descriptor::OnEndSignal::StopWriting, deadline) == 0;
  if (changed) fcntl(fd, F_SETFL, flags);
  return all;
}

}  // namespace

bool Write(int fd, std::string_view bytes) { return deadline ? WriteBounded(fd, bytes) : WriteBlocking(fd, bytes); }

void Leaving(std::chrono::milliseconds budget) { deadline = Clock::now() + budget; }

}  // namespace terminal_output
