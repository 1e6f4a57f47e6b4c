// SPDX-License-Identifier: MIT
#include "platform/pc/attrmap.h"

namespace attrmap {

int TerminalColour(int pcColour) {
  // Exchanges bits 0 and 2 and leaves bit 1; the bright bit is added back unchanged. PC colour 14
  // becomes 3 + 8 = 11.
  static constexpr int kSwap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kSwap[pcColour & 7] + (pcColour & 8);
}

TermAttr Map(uint8_t attr, Depth depth) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  TermAttr out;
  out.blink = (attr & 0x80) != 0;
  switch (depth) {
    case Depth::Sixteen:
      out.fg = TerminalColour(fg);
      out.bg = TerminalColour(bg);
      break;
    case Depth::Eight:
      // With eight colours the bright bit turns into bold: 0x1E gives foreground 3, background 4
      // and bold.
      out.fg = TerminalColour(fg & 7);
      out.bg = TerminalColour(bg);
      out.bold = (fg & 8) != 0;
      break;
    case Depth::Mono:
      // The monochrome adapter's reading of the same byte.
      if (bg == 7) {
        // Tested first, so background 7 gives reverse whatever the foreground is.
        out.reverse = true;
      } else if ((fg & 7) == 0) {
        out.invisible = true;
      } else if ((fg & 7) == 1) {
        out.underline = true;
      }
      out.bold = (fg & 8) != 0;
      break;
  }
  return out;
}

}  // namespace attrmap
