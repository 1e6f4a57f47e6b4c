// SPDX-License-Identifier: MIT
// Writing to a descriptor until it has taken every byte: the one loop behind
// the files, the terminal and standard output.
#pragma once
#include <chrono>
#include <optional>
#include <string_view>

namespace descriptor {

// What an end signal noted while a write is interrupted does: end the
// program (program::RetryAfter), or only stop the write, for the terminal
// while it is given back, where nothing may end the program half way.
// Any other interruption is tried again.
enum class OnEndSignal { EndProgram, StopWriting };

// Until when a descriptor in non-blocking mode that takes nothing is waited
// for; without one its EAGAIN is the write's failure.
using Deadline = std::optional<std::chrono::steady_clock::time_point>;

// WriteAll's answer for a write that took nothing.
constexpr int kNothingTaken = -1;

// 0 when every byte is written; else the errno of the write that failed
// (EINTR: an end signal stopped it; EAGAIN: the deadline passed), or
// kNothingTaken. With a deadline an interruption never stops the write: the
// deadline bounds it.
int WriteAll(int fd, std::string_view bytes, OnEndSignal onEndSignal = OnEndSignal::EndProgram,
             Deadline deadline = std::nullopt);

}  // namespace descriptor
