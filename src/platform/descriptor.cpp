// SPDX-License-Identifier: MIT
#include "platform/descriptor.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "platform/program.h"

namespace descriptor {

// Writes a whole buffer despite short writes, interruptions and a full descriptor. WriteAll calls
// its RoomWait when there is no room; Until builds one that polls up to a fixed deadline, however
// many waits that takes.
RoomWait Until(std::chrono::steady_clock::time_point deadline) {
  return [deadline](int fd) {
    // Rounded up, so half a millisecond left still waits one instead of counting as time up.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return EAGAIN;
    pollfd ready{fd, POLLOUT, 0};
    // The result is not needed: WriteAll tries again, and the next wait measures the deadline
    // anew.
    poll(&ready, 1, static_cast<int>(left));
    return 0;
  };
}

int WriteAll(int fd, std::string_view bytes, OnEndSignal onEndSignal, const RoomWait& waitForRoom) {
  const bool stops = onEndSignal == OnEndSignal::StopWriting;
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A signal that arrives once part of the bytes is taken makes the write
    // return that part, not EINTR.
    if (stops && program::SignalPending()) return EINTR;
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return kNothingTaken;
    const int err = errno;
    if (waitForRoom && (err == EAGAIN || err == EWOULDBLOCK)) {
      if (const int gaveUp = waitForRoom(fd)) return gaveUp;
      continue;
    }
    // Under StopWriting, the check at the top of the loop then decides whether to stop.
    if (err == EINTR && onEndSignal != OnEndSignal::EndProgram) continue;
    if (!program::RetryAfter(err)) return err;
  }
  return 0;
}

}  // namespace descriptor
