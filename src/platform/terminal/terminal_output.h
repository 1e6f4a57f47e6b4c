// SPDX-License-Identifier: MIT
// Bytes to the terminal. While the program runs a write waits for a
// terminal that is slow or stopped, except that an end signal ends the wait
// (the rest of the bytes is then not sent, and no exception is thrown: the
// signal is acted on at the next point where that is safe). On the way out
// nothing waits longer than the time given for leaving, so that a terminal
// that takes no output cannot keep the program alive.
#pragma once
#include <chrono>
#include <string_view>

namespace terminal_output {

// Everything to fd; false when not all of it was sent.
bool Write(int fd, std::string_view bytes);
// From now on the writes are given up once this time has passed.
void Leaving(std::chrono::milliseconds budget);

}  // namespace terminal_output
