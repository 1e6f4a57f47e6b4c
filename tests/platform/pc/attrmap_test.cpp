// SPDX-License-Identifier: MIT
#include "platform/pc/attrmap.h"

#include <gtest/gtest.h>

namespace {

using attrmap::Depth;
using attrmap::Map;

TEST(AttrMap, PcColoursSwapRedAndBlue) {
  // PC colours hold blue in bit 0 and red in bit 2, terminal colours the other way round. So 1 and
  // 4 change places, as do 3 and 6, while 2, 5 and the brightness bit 8 stay.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(attrmap::TerminalColour(c), expected[c]) << c;
}

TEST(AttrMap, SixteenColours) {
  // The low half, 14, is the text colour and becomes 11; the high half, 3, is the background and
  // becomes 6.
  const attrmap::TermAttr yellowOnCyan = Map(0x3E, Depth::Sixteen);
  EXPECT_EQ(yellowOnCyan.fg, 11);
  EXPECT_EQ(yellowOnCyan.bg, 6);
  EXPECT_FALSE(yellowOnCyan.bold);
  EXPECT_FALSE(yellowOnCyan.blink);
  // Bit 7 is blink and no part of the background: 0x9C splits into blink, background 1 and text
  // 12.
  const attrmap::TermAttr blinking = Map(0x9C, Depth::Sixteen);  // blinking light red on blue
  EXPECT_EQ(blinking.fg, 9);
  EXPECT_EQ(blinking.bg, 4);
  EXPECT_TRUE(blinking.blink);
}

TEST(AttrMap, EightColoursShowBrightAsBold) {
  // Text colour 15 does not fit eight colours, so it becomes 7 and its brightness bit turns into
  // bold.
  const attrmap::TermAttr white = Map(0x1F, Depth::Eight);
  EXPECT_EQ(white.fg, 7);
  EXPECT_EQ(white.bg, 4);
  EXPECT_TRUE(white.bold);
  const attrmap::TermAttr grey = Map(0x70, Depth::Eight);
  EXPECT_EQ(grey.fg, 0);
  EXPECT_EQ(grey.bg, 7);
  EXPECT_FALSE(grey.bold);
}

TEST(AttrMap, MonochromeReadsTheByteAsTheMonochromeAdapterDid) {
  struct Case {
    uint8_t attr;
    bool reverse, invisible, underline, bold, blink;
  };
  // Only a few bytes have a meaning of their own: 0x70 is reverse, 0x00 invisible, and text colour
  // 1 underlines. In 0x1F the blue background is dropped and just the brightness is left.
  const Case cases[] = {
      {0x07, false, false, false, false, false}, {0x0F, false, false, false, true, false},
      {0x70, true, false, false, false, false},  {0x00, false, true, false, false, false},
      {0x01, false, false, true, false, false},  {0x09, false, false, true, true, false},
      {0x87, false, false, false, false, true},  {0x1F, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    const attrmap::TermAttr a = Map(c.attr, Depth::Mono);
    EXPECT_EQ(a.fg, -1);
    EXPECT_EQ(a.bg, -1);
    EXPECT_EQ(a.reverse, c.reverse) << std::hex << int(c.attr);
    EXPECT_EQ(a.invisible, c.invisible) << std::hex << int(c.attr);
    EXPECT_EQ(a.underline, c.underline) << std::hex << int(c.attr);
    EXPECT_EQ(a.bold, c.bold) << std::hex << int(c.attr);
    EXPECT_EQ(a.blink, c.blink) << std::hex << int(c.attr);
  }
}

}  // namespace
