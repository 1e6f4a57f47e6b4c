// SPDX-License-Identifier: MIT
// The real terminal behind the text memory and the keyboard.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace terminal_backend {

// Takes over the terminal (stdin and stdout must be one). Returns a message
// when it cannot. Once it knows whether the terminal has colours, and
// before it installs itself, it calls resetServices to bring every
// platform service to its start state.
std::optional<std::string> Start(void (*resetServices)(bool monochrome));
// Gives the terminal back as it was and prints the last screen on it,
// within 0.1 s even when the terminal takes no output (80 ms for all it
// writes on the way out); a terminal already given back at a suspension is
// left as it is.
void Stop();
// Text for stderr after Stop (lines with their ends), within the same 80 ms.
void SayOnLeaving(std::string_view text);

}  // namespace terminal_backend
