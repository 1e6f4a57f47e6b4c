// SPDX-License-Identifier: MIT
// Titles, clearing and text placed in the top window, in the window's own
// attribute and without moving the cursor.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "machine.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "screen_cells.h"
#include "ui/attr.h"
#include "ui/frame.h"
#include "ui/windows.h"
#include "ui/wintext.h"

namespace {

const uint8_t kWindowAttr = MakeAttr(15, 1);

// The main menu's window: rows 10..19, columns 20..59.
void OpenMenuWindow(int width = 40) {
  StartMachine();
  FillPattern();
  OpenWindow(10, 20, 10, width, kWindowAttr, kDoubleRulesFrame, kShadowRight, kOpenAtOnce);
}

// The column where `text` begins on a row, or 0.
int FoundAt(int row, const std::string& text) {
  // Screen columns count from 1 and find counts from 0, which leaves 0 free to mean that the text
  // is not there.
  const std::size_t at = RowBytes(row).find(text);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

TEST(WindowTitle, SixPositions) {
  struct Case {
    int position, row, column;
  };
  // Positions 1 to 3 are left, centre and right on the top row, 4 to 6 the same on the bottom row.
  // The five letters start at 20 + 2 = 22 on the left, end at 57 on the right, and start at (20 +
  // 59) div 2 - 5 div 2 = 37 in the centre.
  const Case cases[] = {{1, 10, 22}, {2, 10, 37}, {3, 10, 53}, {4, 19, 22}, {5, 19, 37}, {6, 19, 53}};
  for (const Case& c : cases) {
    OpenMenuWindow();
    const Screen before = Snapshot();
    WindowTitle("TITLE", c.position);
    EXPECT_EQ(RowBytes(c.row, c.column, c.column + 4), "TITLE") << "position " << c.position;
    for (int col = c.column; col < c.column + 5; ++col) EXPECT_EQ(AttrAt(c.row, col), kWindowAttr);
    EXPECT_EQ(FirstDifference(before, Snapshot(),
                              [&](int r, int col) { return r == c.row && col >= c.column && col < c.column + 5; }),
              "")
        << "position " << c.position;
  }
}

TEST(WindowTitle, LeavesOneFrameCellBeforeEachCorner) {
  OpenMenuWindow();
  WindowTitle("0123456789", 3);
  EXPECT_EQ(RowBytes(10, 48, 57), "0123456789");
  EXPECT_EQ(CharAt(10, 58), FrameChars[4][1]);
  EXPECT_EQ(CharAt(10, 59), FrameChars[4][2]);
  WindowTitle("ab", 4);
  EXPECT_EQ(CharAt(19, 20), FrameChars[4][5]);
  EXPECT_EQ(CharAt(19, 21), FrameChars[4][6]);
  EXPECT_EQ(RowBytes(19, 22, 23), "ab");
}

TEST(WindowTitle, OtherPositionsAndEmptyTitlesWriteNothing) {
  for (int position : {0, 7, -1, 100}) {
    OpenMenuWindow();
    const Screen before = Snapshot();
    WindowTitle("TITLE", position);
    EXPECT_EQ(FirstDifference(before, Snapshot()), "") << "position " << position;
  }
  OpenMenuWindow();
  const Screen before = Snapshot();
  for (int position = 1; position <= 6; ++position) WindowTitle("", position);
  EXPECT_EQ(FirstDifference(before, Snapshot()), "");
}

// A centred title is centred on the window's last column, a centred line on
// the column past it: for an even width the line starts one column further right.
TEST(WriteCentred, StartsOneColumnRightOfACentredTitleInAnEvenWidth) {
  struct Case {
    int width, length, titleColumn, lineColumn;
  };
  // At width 40 and length 15 the title starts at (20 + 59) div 2 - 7 = 32 and the line at (20 +
  // 60) div 2 - 7 = 33. At width 41 the last column is 60, and both (20 + 60) div 2 and (20 + 61)
  // div 2 give 40, so both start at 33.
  const Case cases[] = {
      {40, 15, 32, 33}, {40, 14, 32, 33}, {40, 16, 31, 32}, {40, 5, 37, 38},
      {41, 15, 33, 33}, {41, 16, 32, 32},  // odd width: the two agree
  };
  for (const Case& c : cases) {
    OpenMenuWindow(c.width);
    const std::string text(static_cast<std::size_t>(c.length), 'T');
    WindowTitle(text, 2);
    WriteCentred(text, 3);
    EXPECT_EQ(FoundAt(10, text), c.titleColumn) << "width " << c.width << " length " << c.length;
    EXPECT_EQ(FoundAt(13, text), c.lineColumn) << "width " << c.width << " length " << c.length;
  }
}

// TitleRoom is the longest title that stays between the frame's corners: at
// that length only frame cells between the corners change, one more
// character reaches a corner or beyond.
struct RoomCase {
  // The generator at the end of the suite turns this into the test's name, so it must be unique
  // and made of letters, digits or underscores.
  const char* name;
  int width, position;
  int room;
};

// Argument-dependent lookup finds this inside the anonymous namespace because RoomCase is declared
// there too.
void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class TitleRoomOf : public ::testing::TestWithParam<RoomCase> {};

TEST_P(TitleRoomOf, TheLongestTitleBetweenTheCorners) {
  const RoomCase& c = GetParam();
  OpenMenuWindow(c.width);
  EXPECT_EQ(TitleRoom(c.position), c.room);
  const int row = c.position <= 3 ? 10 : 19;
  const int left = 20, right = 20 + c.width - 1;
  const Screen before = Snapshot();
  WindowTitle(std::string(static_cast<std::size_t>(c.room), 'T'), c.position);
  // Cells strictly between the corners may change. A change at a corner, or on another row, counts
  // as a difference.
  EXPECT_EQ(FirstDifference(before, Snapshot(), [&](int r, int col) { return r == row && col > left && col < right; }),
            "");
  // An empty text is found at the start of any row, so with no room this check would show nothing.
  if (c.room > 0) {
    EXPECT_GT(FoundAt(row, std::string(static_cast<std::size_t>(c.room), 'T')), 0);
  }

  // A new machine and window take the first title off the screen before the longer one is written.
  OpenMenuWindow(c.width);
  const Screen fresh = Snapshot();
  WindowTitle(std::string(static_cast<std::size_t>(c.room) + 1, 'T'), c.position);
  EXPECT_NE(FirstDifference(fresh, Snapshot(), [&](int r, int col) { return r == row && col > left && col < right; }),
            "")
      << "one more character still fits";
}

// Left titles start two columns in: at width 40 that is column 22, and with the corner at 59 there
// are 37 cells, 22..58. At width 3 the corner itself is at 22, so the room is 0.
INSTANTIATE_TEST_SUITE_P(
    WindowTitle, TitleRoomOf,
    ::testing::Values(RoomCase{"LeftTop", 40, 1, 37}, RoomCase{"CentredTopEvenWidth", 40, 2, 37},
                      RoomCase{"CentredTopOddWidth", 25, 2, 23}, RoomCase{"RightTop", 40, 3, 37},
                      RoomCase{"LeftBottom", 25, 4, 22}, RoomCase{"CentredBottomOddWidth", 41, 5, 39},
                      RoomCase{"RightBottom", 25, 6, 22}, RoomCase{"CentredNarrow", 4, 2, 1},
                      RoomCase{"LeftNarrow", 3, 1, 0}),
    [](const ::testing::TestParamInfo<RoomCase>& param) { return std::string(param.param.name); });

TEST(TitleRoom, NoneWithoutAWindowOrAtAnotherPosition) {
  StartMachine();
  EXPECT_EQ(TitleRoom(2), 0);
  OpenMenuWindow();
  EXPECT_EQ(TitleRoom(0), 0);
  EXPECT_EQ(TitleRoom(7), 0);
}

TEST(WindowTitle, TheMainMenuTitle) {
  OpenMenuWindow();
  WindowTitle(" [ MAIN MENU ] ", 2);
  EXPECT_EQ(RowBytes(10, 32, 46), " [ MAIN MENU ] ");
  EXPECT_EQ(CharAt(10, 31), FrameChars[4][1]);
  EXPECT_EQ(CharAt(10, 47), FrameChars[4][1]);
}

TEST(WriteAt, CountsFromTheWindowsTopLeftCell) {
  OpenMenuWindow();
  // WriteAt takes the column before the row, both counted from 0 at the window's outer corner.
  // Offset 1, 1 is therefore the first cell inside the frame, and 0, 0 overwrites the corner.
  WriteAt("in", 1, 1);
  EXPECT_EQ(RowBytes(11, 21, 22), "in");
  EXPECT_EQ(CharAt(11, 20), FrameChars[4][3]);
  WriteAt("on", 0, 0);
  EXPECT_EQ(RowBytes(10, 20, 21), "on");
  EXPECT_EQ(AttrAt(10, 20), kWindowAttr);
  WriteAt("past the frame", 35, 2);  // no clipping
  EXPECT_EQ(RowBytes(12, 55, 68), "past the frame");
  EXPECT_EQ(AttrAt(12, 68), kWindowAttr);
}

TEST(WindowText, AllWriteInTheWindowsAttributeAndLeaveTheCursor) {
  OpenMenuWindow();
  // Neither this colour nor the cursor position below matches the window's attribute or its home
  // cell, so borrowing the console's colour or moving its cursor would show in the checks.
  console::SetTextColour(12);
  console::GotoXY(4, 3);
  WindowTitle("T", 1);
  WriteAt("A", 2, 2);
  WriteCentred("C", 4);
  ClearWindow();
  WriteAt("B", 2, 2);
  EXPECT_EQ(AttrAt(10, 22), kWindowAttr);
  EXPECT_EQ(AttrAt(12, 22), kWindowAttr);
  EXPECT_EQ(console::WhereX(), 4);
  EXPECT_EQ(console::WhereY(), 3);
  const console::Rect w = console::Window();
  EXPECT_EQ(w.x1, 21);
  EXPECT_EQ(w.y1, 11);
  EXPECT_EQ(w.x2, 58);
  EXPECT_EQ(w.y2, 18);
}

std::vector<std::pair<int, int>> cursorAtWaits;  // (row, column) of the cursor at each wait for a key

void NoteCursor(bool) { cursorAtWaits.emplace_back(console::CursorScreenRow(), console::CursorScreenColumn()); }

// A key prompt is written as WriteCentred writes it; while the key is
// awaited the cursor stands on the prompt's first cell, and afterwards it is
// back where it was, so that what the console writes next stays in place.
TEST(KeyPrompt, TheCursorStandsOnThePromptWhileTheKeyIsAwaited) {
  OpenMenuWindow();
  console::GotoXY(4, 3);
  cursorAtWaits.clear();
  keyboard::DoBeforeWaiting(NoteCursor);
  TypeText("y");
  EXPECT_EQ(KeyPrompt("Press a key.", 5), 'y');
  EXPECT_EQ(FoundAt(15, "Press a key."), 34);
  EXPECT_EQ(cursorAtWaits, (std::vector<std::pair<int, int>>{{15, 34}}));
  EXPECT_EQ(console::WhereX(), 4);
  EXPECT_EQ(console::WhereY(), 3);
}

// 80 'a' and then a 'Z' that must never appear.
const std::string kLong = std::string(80, 'a') + "Zbcdefghij";

TEST(WindowText, TextsAreCutTo80Characters) {
  // WriteAt from (5, 1): the 80 characters fill row 5 from column 1.
  StartMachine();
  OpenWindow(5, 1, 10, 80, kWindowAttr, kBlankFrame, kNoShadow, kOpenAtOnce);
  WriteAt(kLong, 0, 0);
  EXPECT_EQ(RowBytes(5), std::string(80, 'a'));
  EXPECT_EQ(CharAt(6, 1), ' ');

  // WriteCentred in a whole-screen-wide window: (1 + 81) div 2 - 40 = 1.
  WriteCentred(kLong, 3);
  EXPECT_EQ(RowBytes(8), std::string(80, 'a'));
  EXPECT_EQ(CharAt(9, 1), ' ');

  // A title at position 2: (1 + 80) div 2 - 40 = 0, the cell before row 14's first.
  WindowTitle(kLong, 5);
  EXPECT_EQ(CharAt(13, 80), 'a');
  EXPECT_EQ(RowBytes(14, 1, 79), std::string(79, 'a'));
  EXPECT_EQ(CharAt(14, 80), ' ');
}

TEST(ClearWindow, BlanksTheInteriorOnly) {
  OpenMenuWindow();
  WindowTitle(" [ TITLE ] ", 2);
  WindowTitle("bottom", 6);
  WriteAt("some text", 3, 4);
  // Offset 0 is the frame column: the f lands at screen column 20 and must survive, while the
  // other four letters lie in the interior and are blanked.
  WriteAt("frame", 0, 5);
  console::GotoXY(6, 2);
  const Screen before = Snapshot();
  ClearWindow();
  const Area interior{11, 21, 8, 38};
  for (int r = 11; r <= 18; ++r) {
    EXPECT_EQ(RowBytes(r, 21, 58), std::string(38, ' ')) << r;
    for (int c = 21; c <= 58; ++c) EXPECT_EQ(AttrAt(r, c), kWindowAttr);
  }
  EXPECT_EQ(FirstDifference(before, Snapshot(), [&](int r, int c) { return interior.Contains(r, c); }), "");
  EXPECT_EQ(console::WhereX(), 6);
  EXPECT_EQ(console::WhereY(), 2);
}

TEST(ClearWindow, WithoutAFrameKeepsTheOutermostRing) {
  StartMachine();
  OpenWindow(5, 10, 6, 20, kWindowAttr, kBlankFrame, kNoShadow, kOpenAtOnce);
  WriteAt("edge", 0, 0);
  WriteAt("x", 0, 3);
  WriteAt("inside", 1, 1);
  ClearWindow();
  EXPECT_EQ(RowBytes(5, 10, 13), "edge");
  EXPECT_EQ(CharAt(8, 10), 'x');
  EXPECT_EQ(RowBytes(6, 11, 16), std::string(6, ' '));
}

}  // namespace
