// SPDX-License-Identifier: MIT
// DrawFrame: corners, edges and a blank interior from the style's row of
// FrameChars, all in the given attribute; nothing for a side below 2.
#include <gtest/gtest.h>

#include "machine.h"
#include "screen_cells.h"
#include "ui/frame.h"

namespace {

constexpr uint8_t kAttr = 0x4E;

// The character DrawFrame(row, column, height, width, ..., style) puts at (r, c).
uint8_t ExpectedFrameChar(int style, int row, int column, int height, int width, int r, int c) {
  // Entries 0 to 2 are the top row from left to right, 3 and 4 the left and right sides, and 5 to
  // 7 the bottom row.
  const auto& f = FrameChars[style];
  const bool top = r == row, bottom = r == row + height - 1;
  const bool left = c == column, right = c == column + width - 1;
  // The rows are tested before the sides, so that a corner is not taken for a side. For a box 6
  // wide at column 10, the right edge is 10 + 6 - 1 = 15, and that cell of the top row gets f[2].
  if (top) return left ? f[0] : right ? f[2] : f[1];
  if (bottom) return left ? f[5] : right ? f[7] : f[6];
  if (left) return f[3];
  if (right) return f[4];
  return ' ';
}

TEST(FrameChars, HoldsTheSixStyles) {
  // Each row is one style, indexed by its number. Style 0 is all spaces, and style 5 differs from
  // style 2 only in its top left corner.
  const std::array<std::array<uint8_t, 8>, 6> expected = {{
      {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
      {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9},
      {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC},
      {0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD},
      {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE},
      {0x11, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC},
  }};
  EXPECT_EQ(FrameChars, expected);
}

TEST(DrawFrame, EveryStyleAndSizeCoversExactlyItsBox) {
  // The small boxes are the edge cases: 2x2 is nothing but corners, 2x9 has no side or interior
  // rows, and 6x2 has no interior columns. The last one fills the screen, so no cell outside it
  // remains to compare.
  const Area sizes[] = {{5, 10, 4, 6}, {2, 3, 2, 2}, {7, 30, 2, 9}, {8, 50, 6, 2}, {1, 1, 25, 80}};
  for (int style = 0; style <= 5; ++style) {
    for (const Area& box : sizes) {
      // Each combination starts from a fresh pattern; otherwise the previous box would still be on
      // the screen and count as background.
      StartMachine();
      FillPattern();
      const Screen before = Snapshot();
      DrawFrame(box.row, box.column, box.rows, box.columns, kAttr, style);
      for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
          // The ASSERTs below stop the test at the first wrong cell, and this trace tells which
          // style, box and position it was.
          SCOPED_TRACE("style " + std::to_string(style) + " box " + std::to_string(box.rows) + "x" +
                       std::to_string(box.columns) + " at row " + std::to_string(r) + " column " +
                       std::to_string(c));
          if (box.Contains(r, c)) {
            const uint8_t want =
                style == 0 ? ' ' : ExpectedFrameChar(style, box.row, box.column, box.rows, box.columns, r, c);
            ASSERT_EQ(CharAt(r, c), want);
            ASSERT_EQ(AttrAt(r, c), kAttr);
          } else {
            ASSERT_EQ(CharAt(r, c), CharIn(before, r, c));
            ASSERT_EQ(AttrAt(r, c), AttrIn(before, r, c));
          }
        }
      }
    }
  }
}

TEST(DrawFrame, DrawsNothingBelowTwoRowsOrColumns) {
  // One side at a time falls to 1, 0 or below while the other is large enough, then both are 1, so
  // each side's limit is tested on its own.
  const Area boxes[] = {{5, 10, 1, 10}, {5, 10, 10, 1}, {5, 10, 0, 10}, {5, 10, 10, 0}, {5, 10, -3, 5}, {5, 10, 1, 1}};
  for (int style : {0, 2}) {
    for (const Area& box : boxes) {
      StartMachine();
      FillPattern();
      const Screen before = Snapshot();
      DrawFrame(box.row, box.column, box.rows, box.columns, kAttr, style);
      // No cell is exempt here: a single changed character or attribute anywhere fails the case.
      EXPECT_EQ(FirstDifference(before, Snapshot()), "")
          << "style " << style << " " << box.rows << "x" << box.columns;
    }
  }
}

}  // namespace
