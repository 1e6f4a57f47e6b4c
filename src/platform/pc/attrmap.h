// SPDX-License-Identifier: MIT
// From a PC attribute byte to what a terminal can show. The PC orders its
// colours blue-green-red, terminals red-green-blue; bright backgrounds do not
// exist because bit 7 is the blink bit.
#pragma once
#include <cstdint>

namespace attrmap {

enum class Depth { Sixteen, Eight, Mono };

struct TermAttr {
  int fg = -1;  // terminal colour index, -1 for the terminal's default
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
  bool invisible = false;
  bool operator==(const TermAttr&) const = default;
};

// The terminal colour index (0..15) of a PC colour (0..15).
int TerminalColour(int pcColour);
TermAttr Map(uint8_t attr, Depth depth);

}  // namespace attrmap
