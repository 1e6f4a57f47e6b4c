// SPDX-License-Identifier: MIT
#include "platform/terminal/screendump.h"

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace screendump {
namespace {

std::string Sgr(const attrmap::TermAttr& a) {
  std::string s = "\x1b[0";
  if (a.bold) s += ";1";
  if (a.underline) s += ";4";
  if (a.blink) s += ";5";
  if (a.reverse) s += ";7";
  if (a.invisible) s += ";8";
  // Appended piece by piece: GCC 12 at -O3 takes ";" + a temporary for an
  // overlapping copy and warns.
  if (a.fg >= 0) s.append(";").append(std::to_string(a.fg < 8 ? 30 + a.fg : 90 + a.fg - 8));
  if (a.bg >= 0) s.append(";").append(std::to_string(40 + (a.bg & 7)));
  return s + "m";
}

}  // namespace

std::string Render(const uint8_t* textMemory, attrmap::Depth depth, bool utf8, int firstRow, int rows) {
  std::string out;
  for (int row = firstRow - 1; row < firstRow - 1 + rows && row < 25; ++row) {
    int last = -1;
    for (int col = 0; col < 80; ++col) {
      const uint8_t ch = textMemory[(row * 80 + col) * 2];
      const uint8_t attr = textMemory[(row * 80 + col) * 2 + 1];
      if (attr != last) {
        out += Sgr(attrmap::Map(attr, depth));
        last = attr;
      }
      out += utf8 ? utf8::Encode(cp437::ToUnicode(ch)) : std::string(1, cp437::ToAscii(ch));
    }
    out += "\x1b[0m\r\n";
  }
  return out;
}

}  // namespace screendump
