// SPDX-License-Identifier: MIT
#include "platform/terminal/screendump.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Checks the text that screen memory is rendered to: 25 lines ended by CR LF, colours as SGR
// sequences, and no control byte from a cell passed through. Each test starts from 2000 blank
// cells of one attribute and overwrites the few it looks at.
std::array<uint8_t, 4096> BlankScreen(uint8_t attr) {
  std::array<uint8_t, 4096> m{};
  for (int i = 0; i < 2000; ++i) {
    m[i * 2] = ' ';
    m[i * 2 + 1] = attr;
  }
  return m;
}

TEST(ScreenDump, TwentyFiveLinesWithColoursAndGlyphs) {
  auto m = BlankScreen(0x1F);
  m[0] = 0xC9;  // a double-line corner
  m[1] = 0x70;
  const std::string dump = screendump::Render(m.data(), attrmap::Depth::Sixteen, true);
  std::size_t lines = 0;
  for (std::size_t p = dump.find("\r\n"); p != std::string::npos; p = dump.find("\r\n", p + 2)) ++lines;
  EXPECT_EQ(lines, 25u);
  // Searching backwards from position 0 matches only at the start. Attribute 70h becomes 30;47 and
  // 1Fh becomes 97;44, so the second cell needs a new sequence before its blank.
  EXPECT_EQ(dump.rfind("\x1b[0;30;47m\xE2\x95\x94\x1b[0;97;44m ", 0), 0u) << dump.substr(0, 40);
  EXPECT_NE(dump.find("\x1b[0m\r\n"), std::string::npos);
}

TEST(ScreenDump, ControlBytesNeverReachTheTerminal) {
  auto m = BlankScreen(0x07);
  for (int i = 0; i < 32; ++i) m[i * 2] = static_cast<uint8_t>(i);
  // Cell 32, right after the 32 control codes.
  m[64] = 127;
  for (bool utf8 : {true, false}) {
    const std::string dump = screendump::Render(m.data(), attrmap::Depth::Eight, utf8);
    for (std::size_t i = 0; i < dump.size(); ++i) {
      const unsigned char ch = static_cast<unsigned char>(dump[i]);
      if (ch == 27) {
        i = dump.find('m', i);  // skip the SGR sequence
        continue;
      }
      if (ch == '\r' || ch == '\n') continue;
      EXPECT_FALSE(ch < 32 || ch == 127) << "control byte " << int(ch) << " at " << i << (utf8 ? " utf8" : " ascii");
    }
  }
}

}  // namespace
