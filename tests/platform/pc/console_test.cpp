// SPDX-License-Identifier: MIT
// The console window: cursor moves, clearing, colours, wrapping and
// scrolling inside the window only, and the bell.
#include <gtest/gtest.h>

#include <string>

#include "machine.h"
#include "platform/pc/console.h"
#include "screen_cells.h"

namespace {

void ExpectWindow(int x1, int y1, int x2, int y2) {
  const console::Rect w = console::Window();
  EXPECT_EQ(w.x1, x1);
  EXPECT_EQ(w.y1, y1);
  EXPECT_EQ(w.x2, x2);
  EXPECT_EQ(w.y2, y2);
}

TEST(Console, StartsOnTheWholeScreenInYellowOnBlackOrWhiteInMonochrome) {
  StartMachine();
  ExpectWindow(1, 1, 80, 25);
  EXPECT_EQ(console::WhereX(), 1);
  EXPECT_EQ(console::WhereY(), 1);
  // Background 0 in the high half and text colour 14, yellow, in the low half.
  EXPECT_EQ(console::TextAttr(), 0x0E);
  StartMachine({.monochrome = true});
  EXPECT_EQ(console::TextAttr(), 0x0F);
}

TEST(Console, SetWindowIgnoresAnInvalidRectangle) {
  // Each rectangle breaks one rule or more: columns lie in 1..80, rows in 1..25, and the first
  // corner may not lie right of or below the second.
  const console::Rect invalid[] = {{0, 5, 40, 10}, {10, 0, 40, 10}, {10, 5, 81, 10}, {10, 5, 40, 26},
                                   {41, 5, 40, 10}, {10, 11, 40, 10}, {-3, -3, 5, 5}};
  for (const console::Rect& r : invalid) {
    StartMachine();
    console::SetWindow(5, 3, 60, 20);
    // Moves the cursor off the window's top left, so that a rejected call which still homed the
    // cursor would be noticed.
    console::GotoXY(4, 2);
    console::SetWindow(r.x1, r.y1, r.x2, r.y2);
    ExpectWindow(5, 3, 60, 20);
    EXPECT_EQ(console::WhereX(), 4) << r.x1 << "," << r.y1 << "-" << r.x2 << "," << r.y2;
    EXPECT_EQ(console::WhereY(), 2);
  }
  StartMachine();
  console::GotoXY(30, 12);
  console::SetWindow(7, 7, 7, 7);  // one cell is a valid window
  ExpectWindow(7, 7, 7, 7);
  EXPECT_EQ(console::CursorScreenColumn(), 7);
  EXPECT_EQ(console::CursorScreenRow(), 7);
}

TEST(Console, GotoXYOutsideTheWindowIsIgnored) {
  struct Move {
    int column, row;
    bool moves;
  };
  // Positions count from 1 inside the window. Column 21 and row 7 are one past its edges, and
  // 80,25 is on the screen but outside the window.
  const Move moves[] = {{1, 1, true},  {20, 6, true},  {0, 3, false}, {3, 0, false},
                        {21, 3, false}, {3, 7, false}, {-1, 3, false}, {80, 25, false}};
  for (const Move& m : moves) {
    StartMachine();
    console::SetWindow(11, 5, 30, 10);  // 20 columns, 6 rows
    console::GotoXY(5, 4);
    console::GotoXY(m.column, m.row);
    EXPECT_EQ(console::WhereX(), m.moves ? m.column : 5) << m.column << "," << m.row;
    EXPECT_EQ(console::WhereY(), m.moves ? m.row : 4) << m.column << "," << m.row;
    if (m.moves) {
      // The window starts at screen column 11 and row 5, so window position 1,1 is screen column
      // 11, row 5.
      EXPECT_EQ(console::CursorScreenColumn(), 10 + m.column);
      EXPECT_EQ(console::CursorScreenRow(), 4 + m.row);
    }
  }
}

TEST(Console, ClearBlanksTheWindowInTheCurrentColours) {
  StartMachine();
  FillPattern();
  const Screen before = Snapshot();
  console::SetWindow(11, 5, 30, 10);
  console::SetTextColour(2);
  console::SetBackground(5);
  console::GotoXY(6, 3);
  console::Clear();
  // An Area is first row, first column, row count and column count, unlike SetWindow, which takes
  // two corners with the column first.
  const Area window{5, 11, 6, 20};
  for (int r = 5; r <= 10; ++r) {
    EXPECT_EQ(RowBytes(r, 11, 30), std::string(20, ' '));
    for (int c = 11; c <= 30; ++c) EXPECT_EQ(AttrAt(r, c), 0x52);
  }
  // Cells for which the function returns true are left out of the comparison, and an empty result
  // means that no other cell changed.
  EXPECT_EQ(FirstDifference(before, Snapshot(), [&](int r, int c) { return window.Contains(r, c); }), "");
  EXPECT_EQ(console::WhereX(), 1);
  EXPECT_EQ(console::WhereY(), 1);
}

TEST(Console, ClearToEolBlanksFromTheCursorToTheWindowsRightEdge) {
  StartMachine();
  FillPattern();
  const Screen before = Snapshot();
  console::SetWindow(11, 5, 30, 10);
  console::SetTextColour(15);
  console::SetBackground(1);
  console::GotoXY(6, 3);
  console::ClearToEol();
  // Window position 6,3 is screen column 16, row 7, which leaves 15 cells up to the edge at column
  // 30.
  EXPECT_EQ(RowBytes(7, 16, 30), std::string(15, ' '));
  for (int c = 16; c <= 30; ++c) EXPECT_EQ(AttrAt(7, c), 0x1F);
  EXPECT_EQ(FirstDifference(before, Snapshot(), [](int r, int c) { return r == 7 && c >= 16 && c <= 30; }), "");
  EXPECT_EQ(console::WhereX(), 6);
  EXPECT_EQ(console::WhereY(), 3);
}

TEST(Console, Colours) {
  struct Case {
    int text, background;
    uint8_t attr;
  };
  // A text colour of 16 or more sets the blink bit: 28 is 16 + 12, giving 0x8C. Backgrounds keep
  // their low three bits, so 9 becomes 1 and 8 becomes 0.
  const Case cases[] = {
      {12, 0, 0x0C}, {28, 0, 0x8C},  // 28: blinking light red
      {16, 1, 0x90}, {31, 7, 0xFF}, {14, 9, 0x1E},  // background 9 is blue
      {7, 8, 0x07},  {1, 15, 0x71},
  };
  for (const Case& c : cases) {
    StartMachine();
    console::SetTextColour(c.text);
    console::SetBackground(c.background);
    EXPECT_EQ(console::TextAttr(), c.attr) << c.text << " on " << c.background;
  }
  // A later ordinary colour takes the blink away again; the background stays.
  console::SetTextColour(28);
  console::SetTextColour(4);
  // The 7 is the background left by the last case in the table, {1, 15}. Another last case would
  // change this value.
  EXPECT_EQ(console::TextAttr(), 0x74);
}

TEST(Console, WriteUsesTheCurrentColoursAtTheCursor) {
  StartMachine();
  console::SetTextColour(28);
  console::SetBackground(1);
  console::GotoXY(10, 4);
  console::Write("Hello");
  EXPECT_EQ(RowBytes(4, 10, 14), "Hello");
  for (int c = 10; c <= 14; ++c) EXPECT_EQ(AttrAt(4, c), 0x9C);
  EXPECT_EQ(console::WhereX(), 15);
}

TEST(Console, WrapsAtTheWindowsRightEdge) {
  StartMachine();
  FillPattern();
  const Screen before = Snapshot();
  console::SetWindow(11, 5, 20, 8);
  // Ten of the 15 characters fill the first row and five go onto the second, which leaves the
  // cursor at column 6.
  console::Write("abcdefghijKLMNO");
  EXPECT_EQ(RowBytes(5, 11, 20), "abcdefghij");
  EXPECT_EQ(RowBytes(6, 11, 15), "KLMNO");
  EXPECT_EQ(console::WhereX(), 6);
  EXPECT_EQ(console::WhereY(), 2);
  EXPECT_EQ(FirstDifference(before, Snapshot(), [](int r, int c) { return (r == 5 && c >= 11 && c <= 20) ||
                                                                            (r == 6 && c >= 11 && c <= 15); }),
            "");
}

// Row r of the window after scrolling shows what row r + 1 held before.
void ExpectScrolledByOne(const Screen& before, const Area& w, uint8_t blankAttr) {
  // The snapshot must show the screen just before the scroll. Each window row is compared with the
  // one below it in the snapshot, and the last row must be blank in the given colours.
  for (int r = w.row; r < w.row + w.rows; ++r) {
    for (int c = w.column; c < w.column + w.columns; ++c) {
      SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
      if (r == w.row + w.rows - 1) {
        // The ASSERT checks end this helper at the first wrong cell, so one bad scroll does not
        // report every cell; the calling test still goes on.
        ASSERT_EQ(CharAt(r, c), ' ');
        ASSERT_EQ(AttrAt(r, c), blankAttr);
      } else {
        ASSERT_EQ(CharAt(r, c), CharIn(before, r + 1, c));
        ASSERT_EQ(AttrAt(r, c), AttrIn(before, r + 1, c));
      }
    }
  }
  EXPECT_EQ(FirstDifference(before, Snapshot(), [&](int r, int c) { return w.Contains(r, c); }), "");
}

TEST(Console, ALineEndOnTheLastRowScrollsOnlyTheWindow) {
  StartMachine();
  FillPattern();
  console::SetWindow(11, 5, 30, 10);
  console::SetTextColour(3);
  console::SetBackground(4);
  console::GotoXY(7, 6);
  const Screen before = Snapshot();
  console::WriteLine();
  // The row that comes in takes the current colours, text 3 on background 4, and not those of the
  // pattern it replaces.
  ExpectScrolledByOne(before, {5, 11, 6, 20}, 0x43);
  EXPECT_EQ(console::WhereX(), 1);
  EXPECT_EQ(console::WhereY(), 6);
}

TEST(Console, ACharacterPastTheLastCellScrollsTheWindow) {
  StartMachine();
  FillPattern();
  console::SetWindow(11, 5, 30, 10);
  // Column 20, row 6 is the window's last cell. Filling it scrolls at once, without waiting for
  // another character.
  console::GotoXY(20, 6);
  const Screen beforeWrite = Snapshot();
  console::Write("Z");
  // The Z went into the last cell, then the window moved up under it.
  EXPECT_EQ(CharAt(9, 30), 'Z');
  Screen expected = beforeWrite;
  // A snapshot holds two bytes a cell, character then attribute, in rows of 80. Row 10, column 30
  // is cell 9 * 80 + 29 = 749, so the Z goes to byte 1498 and its colour to 1499. With the Z put
  // in by hand, the plain scroll check can be used.
  expected[((10 - 1) * 80 + 30 - 1) * 2] = 'Z';
  expected[((10 - 1) * 80 + 30 - 1) * 2 + 1] = console::TextAttr();
  ExpectScrolledByOne(expected, {5, 11, 6, 20}, console::TextAttr());
  EXPECT_EQ(console::WhereX(), 1);
  EXPECT_EQ(console::WhereY(), 6);
}

TEST(Console, LinesGoDownUntilTheLastRow) {
  StartMachine();
  console::SetWindow(1, 20, 80, 22);
  console::WriteLine("one");
  console::WriteLine("two");
  // The line end after "three" falls on the window's last row, so "one" scrolls away and "four"
  // gets the emptied row.
  console::WriteLine("three");
  console::Write("four");
  EXPECT_EQ(RowBytes(20, 1, 5), "two  ");
  EXPECT_EQ(RowBytes(21, 1, 5), "three");
  EXPECT_EQ(RowBytes(22, 1, 5), "four ");
  // Rows 19 and 23 lie just outside the window and must stay blank.
  EXPECT_EQ(RowBytes(19, 1, 5), "     ");
  EXPECT_EQ(RowBytes(23, 1, 5), "     ");
}

TEST(Console, TheBellSoundsAndShowsNothing) {
  StartMachine();
  FillPattern();
  console::GotoXY(5, 5);
  const Screen before = Snapshot();
  console::Write("\a");
  EXPECT_EQ(screenless::Bells(), 1);
  EXPECT_EQ(FirstDifference(before, Snapshot()), "");
  EXPECT_EQ(console::WhereX(), 5);
  // A bell in the middle of a text takes up no cell, so the b lands right beside the a.
  console::Write("a\ab");
  EXPECT_EQ(screenless::Bells(), 2);
  EXPECT_EQ(RowBytes(5, 5, 6), "ab");
}

}  // namespace
