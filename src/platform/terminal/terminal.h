// SPDX-License-Identifier: MIT
// The real terminal behind the text memory and the keyboard.
#pragma once
#include <optional>
#include <string>

namespace terminal {

// Takes over the terminal (stdin and stdout must be one). Returns a message
// when it cannot. Afterwards every platform service is in its start state.
std::optional<std::string> Start();
// Gives the terminal back as it was and prints the last screen on it.
void Stop();

}  // namespace terminal
