// SPDX-License-Identifier: MIT
// The real terminal behind the text memory and the keyboard.
#pragma once
#include <optional>
#include <string>

namespace terminal_backend {

// Takes over the terminal (stdin and stdout must be one). Returns a message
// when it cannot. Once it knows whether the terminal has colours, and
// before it installs itself, it calls resetServices to bring every
// platform service to its start state.
std::optional<std::string> Start(void (*resetServices)(bool monochrome));
// Gives the terminal back as it was and prints the last screen on it.
void Stop();

}  // namespace terminal_backend
