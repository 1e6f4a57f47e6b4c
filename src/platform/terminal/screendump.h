// SPDX-License-Identifier: MIT
// The last 80x25 screen as text with SGR colour codes, printed after the
// terminal is given back so that it stays visible when the program has ended.
#pragma once
#include <cstdint>
#include <string>

#include "platform/pc/attrmap.h"

namespace screendump {

// Lines of 80 cells, each ending in a colour reset and CR LF: the screen's
// rows from firstRow (from 1), as many as a terminal showed. A terminal 80
// columns wide that wraps as soon as the last column is written (automatic
// margins without the delayed wrap) is at the next line already: its lines
// end without CR LF, or every other row would be empty.
std::string Render(const uint8_t* textMemory, attrmap::Depth depth, bool utf8, int firstRow = 1, int rows = 25,
                   bool wrapsAtTheLastColumn = false);

}  // namespace screendump
