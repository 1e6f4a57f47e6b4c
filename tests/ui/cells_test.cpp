// SPDX-License-Identifier: MIT
// The cell layer: no clipping, centring, and rectangles that keep the
// 80-cell row stride.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine.h"
#include "screen_cells.h"
#include "ui/cells.h"

namespace {

// Row 3 has room for three characters from column 78, so "abc" lands in columns 78 to 80 and "de"
// in columns 1 and 2 of row 4.
TEST(PutText, RunsOnIntoTheNextRowAndWritesNothingForAnEmptyText) {
  StartMachine();
  FillPattern();
  const Screen before = Snapshot();
  PutText(3, 78, "abcde", 0x1E);
  EXPECT_EQ(RowBytes(3, 78, 80), "abc");
  EXPECT_EQ(RowBytes(4, 1, 2), "de");
  EXPECT_EQ(AttrAt(4, 2), 0x1E);
  // The lambda exempts just the five cells written, so a stray character or attribute elsewhere on
  // the screen is reported by its position.
  EXPECT_EQ(FirstDifference(before, Snapshot(),
                            [](int r, int c) { return (r == 3 && c >= 78) || (r == 4 && c <= 2); }),
            "");
  PutText(10, 10, "", 0x1E);
  PutTextCentred(10, 1, 80, "", 0x1E);
  EXPECT_EQ(CharAt(10, 10), CharIn(before, 10, 10));
}

TEST(PutTextCentred, StartsAtTheMiddleLessHalfTheLength) {
  struct Case {
    int left, right;
    const char* text;
    int column;
  };
  // The start is (left + right) div 2 less length div 2, both rounded down: 20..59 gives 39, and
  // five letters take off 2, hence 37.
  const Case cases[] = {{20, 60, "abcde", 38}, {20, 59, "abcde", 37}, {20, 60, "abcd", 38}, {1, 80, "x", 40}};
  for (const Case& c : cases) {
    StartMachine();
    PutTextCentred(5, c.left, c.right, c.text, 0x07);
    // find counts from 0 and columns from 1. A text that is missing gives npos, which wraps to 0
    // here and so matches no expected column.
    EXPECT_EQ(RowBytes(5).find(c.text) + 1, static_cast<std::size_t>(c.column)) << c.left << ".." << c.right;
  }
}

TEST(Cells, FillPaintSaveAndRestoreARectangle) {
  StartMachine();
  FillPattern();
  const Screen before = Snapshot();
  // Two bytes per cell, character then attribute, for 4 rows of 6. The buffer is packed without
  // the screen's 80-cell stride, so row 8 starts at byte 12 and the last byte, 47, belongs to row
  // 10, column 35.
  std::vector<uint8_t> saved(4 * 6 * 2);
  SaveCells(7, 30, 4, 6, saved.data());
  EXPECT_EQ(saved[0], PatternChar(7, 30));
  EXPECT_EQ(saved[1], PatternAttr(7, 30));
  EXPECT_EQ(saved[6 * 2], PatternChar(8, 30)) << "the second row follows the first";
  EXPECT_EQ(saved.back(), PatternAttr(10, 35));

  // Painting changes attributes alone. The loop below therefore expects the pattern's characters
  // everywhere and the new attribute only inside the box.
  PaintCells(7, 30, 4, 6, 0x4F);
  const Area box{7, 30, 4, 6};
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      ASSERT_EQ(CharAt(r, c), CharIn(before, r, c));
      ASSERT_EQ(AttrAt(r, c), box.Contains(r, c) ? 0x4F : AttrIn(before, r, c));
    }
  }
  FillCells(7, 30, 4, 6, 0xB1, 0x2A);
  EXPECT_EQ(RowBytes(8, 30, 35), std::string(6, '\xB1'));
  EXPECT_EQ(FirstDifference(before, Snapshot(), [&](int r, int c) { return box.Contains(r, c); }), "");

  // By now the box has lost both its characters and its attributes, so an empty difference proves
  // that the buffer held both.
  RestoreCells(7, 30, 4, 6, saved.data());
  EXPECT_EQ(FirstDifference(before, Snapshot()), "");
}

TEST(FillCells, TheWholeScreen) {
  StartMachine();
  FillPattern();
  FillCells(1, 1, 25, 80, ' ', 0x70);
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(RowBytes(r), std::string(80, ' '));
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(AttrAt(r, c), 0x70);
  }
}

}  // namespace
