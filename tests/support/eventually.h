// SPDX-License-Identifier: MIT
// The one wait of the tests for something outside the test to happen (a
// process to end, a file to appear): a condition looked at every few
// milliseconds until it holds or a deadline generous enough for a loaded
// machine has passed. A wait for the pty terminal's screen is its WaitUntil.
#pragma once
#include <poll.h>

#include <chrono>

namespace eventually {

inline constexpr int kDeadlineMs = 30'000;

// Whether condition() came to hold within timeoutMs.
template <typename Condition>
bool Holds(Condition condition, int timeoutMs = kDeadlineMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    poll(nullptr, 0, 5);
  }
  return true;
}

}  // namespace eventually
