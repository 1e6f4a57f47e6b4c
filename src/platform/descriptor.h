// SPDX-License-Identifier: MIT
// Writing to a descriptor until it has taken every byte: the one loop behind
// the files, the terminal and standard output.
#pragma once
#include <string_view>

namespace descriptor {

// What an end signal noted while a write is interrupted does: end the
// program (program::RetryAfter), or only stop the write, for the terminal
// while it is given back, where nothing may end the program half way.
// Any other interruption is tried again.
enum class OnEndSignal { EndProgram, StopWriting };

// WriteAll's answer for a write that took nothing.
constexpr int kNothingTaken = -1;

// 0 when every byte is written; else the errno of the write that failed
// (EINTR: an end signal stopped it), or kNothingTaken.
int WriteAll(int fd, std::string_view bytes, OnEndSignal onEndSignal = OnEndSignal::EndProgram);

}  // namespace descriptor
