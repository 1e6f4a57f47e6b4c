// SPDX-License-Identifier: MIT
#include "platform/terminal/screen_view.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>
#include <string>

namespace {

using screen_view::View;

// Checks how a text screen of 25 rows and 80 columns is fitted to a terminal of another size.
// Choose picks a view from the terminal's size, the screen memory and the cursor row; ScreenCellAt
// takes a terminal position back through a view, and TooSmallNotice words the refusal for a
// terminal below 80 x 24. The tests start from blank screen memory and put in single characters
// where the choice depends on them. Expected views give, in order, whether the screen fits, the
// rows shown, the first screen row, and the margins above and to the left.
struct Memory {
  std::array<uint8_t, 4000> cells{};
  Memory() {
    for (std::size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = ' ';
      cells[i + 1] = 0x70;
    }
  }
  // Row and column count from 1 and are not checked; the attribute byte stays. Row 25, column 1 is
  // index (24 * 80 + 0) * 2 = 3840.
  void Put(int row, int column, uint8_t ch) { cells[((row - 1) * 80 + column - 1) * 2] = ch; }
};

TEST(ScreenView, SizesAndPlaces) {
  const Memory blank;
  struct Case {
    int rows, columns;
    View view;
  };
  // Spare rows and columns are halved, rounding down: 50 x 132 leaves 25 and 52, so the margins
  // are 12 and 26, while the one spare row and column of 26 x 81 give none.
  const Case cases[] = {
      {25, 80, {true, 25, 1, 0, 0}},   {24, 80, {true, 24, 1, 0, 0}},    {30, 100, {true, 25, 1, 2, 10}},
      {26, 81, {true, 25, 1, 0, 0}},   {50, 132, {true, 25, 1, 12, 26}}, {24, 120, {true, 24, 1, 0, 20}},
      {23, 80, {false, 0, 1, 0, 0}},   {25, 79, {false, 0, 1, 0, 0}},    {1, 1, {false, 0, 1, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(screen_view::Choose(c.rows, c.columns, blank.cells.data(), 0), c.view) << c.rows << " x " << c.columns;
}

// On 24 rows, row 25 is shown instead of row 1 whenever it holds something.
TEST(ScreenView, TwentyFourRowsShowRowTwentyFiveWhenItMatters) {
  Memory m;
  EXPECT_EQ(screen_view::Choose(24, 80, m.cells.data(), 24).firstRow, 1);
  EXPECT_EQ(screen_view::Choose(24, 80, m.cells.data(), 25).firstRow, 2) << "the cursor on row 25";
  EXPECT_EQ(screen_view::Choose(25, 80, m.cells.data(), 25).firstRow, 1);
  // Both values count as blank in row 25, as a space does. The CDh put there afterwards, in one
  // cell, is enough to move the view down.
  for (uint8_t blank : {uint8_t{0}, uint8_t{0xFF}}) {
    m.Put(25, 80, blank);
    EXPECT_EQ(screen_view::Choose(24, 80, m.cells.data(), 0).firstRow, 1) << int(blank);
  }
  m.Put(25, 80, 0xCD);
  EXPECT_EQ(screen_view::Choose(24, 80, m.cells.data(), 0).firstRow, 2);
  EXPECT_EQ(screen_view::Choose(30, 90, m.cells.data(), 0).firstRow, 1);
  // A picture has no text row 25 to look at.
  EXPECT_EQ(screen_view::ChooseForPicture(24, 80), (View{true, 24, 1, 0, 0}));
}

TEST(ScreenView, TooSmallNoticeSaysBothSizesAndTheWayOut) {
  const auto wide = screen_view::TooSmallNotice(20, 79);
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[0], "CARDOLOG needs a terminal of at least 80 x 24; this one is 79 x 20.");
  EXPECT_EQ(wide[1], "Make it larger, or press Ctrl+C to leave.");
  // One column is too narrow to keep a word whole, so only the line width is checked there.
  // Joining with blanks lets a size that was wrapped over two lines still be found.
  for (int columns : {1, 9, 30}) {
    std::string joined;
    for (const std::string& line : screen_view::TooSmallNotice(10, columns)) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << line;
      joined += line + " ";
    }
    if (columns >= 9) {
      EXPECT_NE(joined.find("Ctrl+C"), std::string::npos) << joined;
      EXPECT_NE(joined.find(std::to_string(columns) + " x 10."), std::string::npos) << joined;
    }
  }
}

// A click lands on the screen cell the terminal shows there: on a 24-row
// terminal showing rows 2 to 25 the terminal's first line is screen row 2.
TEST(ScreenView, ClicksMapThroughTheView) {
  Memory m;
  // This one character in row 25 makes the view start at row 2.
  m.Put(25, 1, 'x');
  const View rowsTwoToTwentyFive = screen_view::Choose(24, 80, m.cells.data(), 0);
  ASSERT_EQ(rowsTwoToTwentyFive, (View{true, 24, 2, 0, 0}));
  const View centred = screen_view::Choose(30, 100, m.cells.data(), 0);
  using Cell = std::optional<std::pair<int, int>>;
  const struct {
    const char* what;
    View view;
    int row, column;
    Cell cell;
  } cases[] = {
      {"24 rows, first line", rowsTwoToTwentyFive, 1, 1, std::pair{2, 1}},
      {"24 rows, last line", rowsTwoToTwentyFive, 24, 80, std::pair{25, 80}},
      {"24 rows, a middle cell", rowsTwoToTwentyFive, 10, 40, std::pair{11, 40}},
      {"24 rows, beyond the last line", rowsTwoToTwentyFive, 25, 1, std::nullopt},
      {"24 rows showing 1-24, last line", View{true, 24, 1, 0, 0}, 24, 5, std::pair{24, 5}},
      {"centred, top-left cell", centred, 3, 11, std::pair{1, 1}},
      {"centred, bottom-right cell", centred, 27, 90, std::pair{25, 80}},
      {"centred, left margin", centred, 3, 10, std::nullopt},
      {"centred, right margin", centred, 3, 91, std::nullopt},
      {"centred, top margin", centred, 2, 11, std::nullopt},
      {"too small", View{false, 0, 1, 0, 0}, 1, 1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(screen_view::ScreenCellAt(c.view, c.row, c.column), c.cell) << c.what;
}

}  // namespace
