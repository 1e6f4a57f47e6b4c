// SPDX-License-Identifier: MIT
// Writing to a descriptor until it has taken every byte: the one loop behind
// the files, the terminal and standard output.
#pragma once
#include <chrono>
#include <functional>
#include <string_view>

namespace descriptor {

// What an end signal does to a write it interrupts: end the program
// (program::RetryAfter); only stop the write, for the terminal while the
// program runs (a write that has taken part of its bytes stops too, and no
// write blocks once an end is pending); or nothing, for the terminal while
// it is given back, where nothing may end the program half way and a wait
// for room bounds the write instead. Any other interruption is tried again.
enum class OnEndSignal { EndProgram, StopWriting, Finish };

// How a descriptor in non-blocking mode that has no room is waited for: 0
// once it is worth trying again, else the errno to give up with (EAGAIN:
// the time is up; EINTR: an end signal). Without one, EAGAIN is the write's failure.
using RoomWait = std::function<int(int fd)>;

// A wait for room that gives up at the deadline.
RoomWait Until(std::chrono::steady_clock::time_point deadline);

// WriteAll's answer for a write that took nothing.
constexpr int kNothingTaken = -1;

// 0 when every byte is written; else the errno of the write that failed
// (EINTR: an end signal stopped it; EAGAIN: the wait gave up), or
// kNothingTaken.
int WriteAll(int fd, std::string_view bytes, OnEndSignal onEndSignal = OnEndSignal::EndProgram,
             const RoomWait& waitForRoom = {});

}  // namespace descriptor
