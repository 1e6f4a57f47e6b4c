// SPDX-License-Identifier: MIT
#include "platform/descriptor.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "platform/program.h"

namespace descriptor {

int WriteAll(int fd, std::string_view bytes, OnEndSignal onEndSignal, Deadline deadline) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return kNothingTaken;
    const int err = errno;
    if (deadline && err == EINTR) continue;
    if (deadline && (err == EAGAIN || err == EWOULDBLOCK)) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return EAGAIN;
      pollfd ready{fd, POLLOUT, 0};
      poll(&ready, 1, static_cast<int>(left));
      continue;
    }
    if (err == EINTR && onEndSignal == OnEndSignal::StopWriting) {
      if (program::SignalPending()) return err;
      continue;
    }
    if (!program::RetryAfter(err)) return err;
  }
  return 0;
}

}  // namespace descriptor
