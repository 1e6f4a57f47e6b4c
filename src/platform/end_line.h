// SPDX-License-Identifier: MIT
// The one line on stderr that says how a run ended:
//   cardolog: Runtime error N at PLACE (reason)
// for the screens and the shell commands alike, its bytes escaped.
#pragma once
#include <string>

#include "platform/program.h"

namespace end_line {

// The line with its "\n"; empty for an end that says nothing (a signal, a halt).
std::string For(const program::ProgramEnd& end);

}  // namespace end_line
