// SPDX-License-Identifier: MIT
#include "platform/terminal/screendump.h"

#include "platform/cp437.h"
#include "platform/terminal/cell_encoder.h"
#include "platform/utf8.h"

namespace screendump {

// Turns character and attribute pairs into one string of text and SGR codes, row by row; it
// returns the string and writes nothing itself.
std::string Render(const uint8_t* textMemory, attrmap::Depth depth, bool utf8, int firstRow, int rows,
                   bool wrapsAtTheLastColumn) {
  std::string out;
  for (int row = firstRow - 1; row < firstRow - 1 + rows && row < 25; ++row) {
    // No attribute byte equals -1, so the first cell of every row sends its colours again after
    // the reset that ended the row before.
    int last = -1;
    for (int col = 0; col < 80; ++col) {
      const uint8_t ch = textMemory[(row * 80 + col) * 2];
      const uint8_t attr = textMemory[(row * 80 + col) * 2 + 1];
      if (attr != last) {
        out += cell_encoder::AnsiSgr(cell_encoder::StyleOf(attrmap::Map(attr, depth)), {}, true);
        last = attr;
      }
      out += utf8 ? utf8::Encode(cp437::ToUnicode(ch)) : std::string(1, cp437::ToAscii(ch));
    }
    out += wrapsAtTheLastColumn ? "\x1b[0m" : "\x1b[0m\r\n";
  }
  return out;
}

}  // namespace screendump
