// SPDX-License-Identifier: MIT
// Where the 80 x 25 screen goes on a terminal of another size. A 24-row
// terminal shows rows 1-24, or rows 2-25 whenever row 25 holds anything but
// blanks or the cursor stands on it, so nothing the user must see is hidden.
// A larger terminal shows the screen centred. A smaller one cannot show it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace screen_view {

constexpr int kScreenRows = 25, kScreenColumns = 80;
constexpr int kFewestRows = 24;

struct View {
  bool fits = false;   // false: the terminal is too small for the screen
  int rows = 0;        // screen rows shown, 24 or 25
  int firstRow = 1;    // the screen row shown on the view's first line
  int top = 0;         // terminal line (from 0) and column of the view's top-left
  int left = 0;
  bool operator==(const View&) const = default;
};

// cells: the 80 x 25 text memory (character, attribute pairs); cursorRow the
// cursor's screen row (from 1), 0 when it is hidden.
View Choose(int terminalRows, int terminalColumns, const uint8_t* cells, int cursorRow);

// The view of a picture that covers the whole screen: row 25 is no text.
View ChooseForPicture(int terminalRows, int terminalColumns);

// The screen cell (row, column, from 1) that a terminal cell (from 1)
// shows; nullopt for the margin of a larger terminal, a row the view hides,
// and everything of a view that does not fit.
std::optional<std::pair<int, int>> ScreenCellAt(const View& view, int terminalRow, int terminalColumn);

// The notice a terminal too small for the screen shows, in lines of at most
// `columns` characters.
std::vector<std::string> TooSmallNotice(int terminalRows, int terminalColumns);

}  // namespace screen_view
