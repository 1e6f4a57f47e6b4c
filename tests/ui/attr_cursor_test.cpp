// SPDX-License-Identifier: MIT
// MakeAttr's arithmetic and the cursor shape switch.
#include <gtest/gtest.h>

#include "machine.h"
#include "platform/pc/video.h"
#include "ui/attr.h"
#include "ui/cursor.h"

namespace {

struct AttrCase {
  int fg, bg;
  uint8_t expected;
};

TEST(MakeAttr, CombinesColoursAndBlink) {
  const AttrCase cases[] = {
      {15, 1, 0x1F},   // white on blue
      {0, 7, 0x70},    // black on light grey
      {28, 1, 0x9C},   // blinking light red on blue
      {16, 0, 0x80},   // blinking black on black
      {14, 3, 0x3E},
      {31, 7, 0xFF},   // blinking white on light grey
      {7, 8, 0x87},    // a background of 8 sets the blink bit: nothing is checked
      {0, 16, 0x00},   // mod 256
      {15, 15, 0xFF},
  };
  for (const AttrCase& c : cases) {
    EXPECT_EQ(MakeAttr(c.fg, c.bg), c.expected) << "fg " << c.fg << " bg " << c.bg;
  }
}

TEST(SwapCursorShape, HidesAndShowsAgain) {
  StartMachine();
  uint16_t first = HiddenCursor;
  uint16_t second = 0;
  const uint16_t visible = video::CursorShape();
  ASSERT_TRUE(video::CursorVisible());

  SwapCursorShape(second, first);
  EXPECT_EQ(second, visible);
  EXPECT_EQ(video::CursorShape(), HiddenCursor);
  EXPECT_FALSE(video::CursorVisible());

  SwapCursorShape(first, second);
  EXPECT_EQ(first, HiddenCursor);
  EXPECT_EQ(video::CursorShape(), visible);
  EXPECT_TRUE(video::CursorVisible());
}

TEST(SwapCursorShape, KeepsTheShapeInForceWhateverItIs) {
  StartMachine();
  uint16_t saved = 0;
  SwapCursorShape(saved, 0x0107);
  SwapCursorShape(saved, 0x0D0E);
  EXPECT_EQ(saved, 0x0107);
  EXPECT_EQ(video::CursorShape(), 0x0D0E);
}

}  // namespace
