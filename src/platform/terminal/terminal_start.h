// SPDX-License-Identifier: MIT
// Taking the real terminal: signals, raw mode, the locale and the terminal's
// description, or the line that says why this terminal cannot be used.
#pragma once
#include <string>
#include <variant>

#include "platform/pc/attrmap.h"

namespace terminal_start {

struct Terminal {
  attrmap::Depth depth;
  int colours;  // the colours shown: 0 on the monochrome screen
  bool utf8;
  std::string localeNote;  // said after the end when not empty
};

// The terminal taken, or why not, with its modes given back.
std::variant<Terminal, std::string> Take();

}  // namespace terminal_start
