// SPDX-License-Identifier: MIT
// DrawFrame: corners, edges and a blank interior from the style's row of
// FrameChars, all in the given attribute; nothing for a side below 2.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "machine.h"
#include "screen_cells.h"
#include "ui/frame.h"

namespace {

// Draws frames over a patterned screen and reads the cells back. A small table compares 3 x 3
// boxes with glyphs written out by hand, and a loop over styles and sizes compares each cell with
// the character that FrameChars gives for its place in the box. Cells outside the box are held
// against a snapshot taken before drawing, so a stray write shows up.
constexpr uint8_t kAttr = 0x4E;

// The character DrawFrame(row, column, height, width, ..., style) puts at (r, c).
uint8_t ExpectedFrameChar(int style, int row, int column, int height, int width, int r, int c) {
  // The eight characters run top left, top edge, top right, left side, right side, bottom left,
  // bottom edge, bottom right. The top and bottom rows are tested before the sides, so that a
  // corner, which lies on both, gets its corner character.
  const auto& f = FrameChars[style];
  const bool top = r == row, bottom = r == row + height - 1;
  const bool left = c == column, right = c == column + width - 1;
  if (top) return left ? f[0] : right ? f[2] : f[1];
  if (bottom) return left ? f[5] : right ? f[7] : f[6];
  if (left) return f[3];
  if (right) return f[4];
  return ' ';
}

// What each style looks like on the screen: a 3 x 3 box, read back as the
// glyphs shown.
struct StyleCase {
  const char* name;
  int style;
  const char* rows[3];
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class FrameStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(FrameStyle, DrawsItsLines) {
  const StyleCase& c = GetParam();
  StartMachine();
  FillPattern();
  DrawFrame(2, 1, 3, 3, kAttr, c.style);
  // The box starts in column 1, so the row's text begins with it. The cut is counted in bytes,
  // since a line glyph takes three in UTF-8: the top of Single is 9 bytes long and its middle row
  // 7.
  for (int r = 0; r < 3; ++r) EXPECT_EQ(RowText(2 + r).substr(0, std::string(c.rows[r]).size()), c.rows[r]) << "row " << r;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameStyle,
    ::testing::Values(StyleCase{"Blank", 0, {"   ", "   ", "   "}},
                      StyleCase{"Single", 1, {"┌─┐", "│ │", "└─┘"}},
                      StyleCase{"Double", 2, {"╔═╗", "║ ║", "╚═╝"}},
                      StyleCase{"DoubleSides", 3, {"╓─╖", "║ ║", "╙─╜"}},
                      StyleCase{"DoubleTopAndBottom", 4, {"╒═╕", "│ │", "╘═╛"}},
                      StyleCase{"DoubleWithTheCloseMark", 5, {"◄═╗", "║ ║", "╚═╝"}},
                      StyleCase{"OutsideTheStylesIsSingle", 9, {"┌─┐", "│ │", "└─┘"}}),
    [](const ::testing::TestParamInfo<StyleCase>& param) { return std::string(param.param.name); });

TEST(DrawFrame, EveryStyleAndSizeCoversExactlyItsBox) {
  // Some of these boxes have no interior: 2 x 2 is corners alone, and 2 x 9 and 6 x 2 have edges
  // in one direction. The 25 x 80 box fills the screen and leaves no outside cell.
  const Area sizes[] = {{5, 10, 4, 6}, {2, 3, 2, 2}, {7, 30, 2, 9}, {8, 50, 6, 2}, {1, 1, 25, 80}};
  for (int style = 0; style <= 5; ++style) {
    for (const Area& box : sizes) {
      StartMachine();
      FillPattern();
      const Screen before = Snapshot();
      DrawFrame(box.row, box.column, box.rows, box.columns, kAttr, style);
      for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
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
  const Area boxes[] = {{5, 10, 1, 10}, {5, 10, 10, 1}, {5, 10, 0, 10}, {5, 10, 10, 0}, {5, 10, -3, 5}, {5, 10, 1, 1}};
  // Style 0 is tried as well, because a blank box could clear cells without drawing a line.
  for (int style : {0, 2}) {
    for (const Area& box : boxes) {
      StartMachine();
      FillPattern();
      const Screen before = Snapshot();
      DrawFrame(box.row, box.column, box.rows, box.columns, kAttr, style);
      EXPECT_EQ(FirstDifference(before, Snapshot()), "")
          << "style " << style << " " << box.rows << "x" << box.columns;
    }
  }
}

}  // namespace
