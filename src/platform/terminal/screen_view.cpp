// SPDX-License-Identifier: MIT
#include "platform/terminal/screen_view.h"

#include <cstdio>
#include <sstream>

namespace screen_view {
namespace {

// Fits the fixed-size screen into a terminal of any size and maps terminal positions back to
// screen cells. Place centres the view and picks its height; Choose then decides which rows a
// short view shows, and ScreenCellAt undoes both shifts using the same View. Rows count from 1,
// and cells holds two bytes per position with the character first.
bool RowIsBlank(const uint8_t* cells, int row) {
  for (int column = 0; column < kScreenColumns; ++column) {
    const uint8_t ch = cells[((row - 1) * kScreenColumns + column) * 2];
    if (ch != 0x00 && ch != 0x20 && ch != 0xFF) return false;
  }
  return true;
}

View Place(int terminalRows, int terminalColumns) {
  View view;
  if (terminalRows < kFewestRows || terminalColumns < kScreenColumns) return view;
  view.fits = true;
  // There is no height in between: a terminal one row short of the full screen already gets the
  // short view.
  view.rows = terminalRows >= kScreenRows ? kScreenRows : kFewestRows;
  view.top = (terminalRows - view.rows) / 2;
  view.left = (terminalColumns - kScreenColumns) / 2;
  return view;
}

}  // namespace

View Choose(int terminalRows, int terminalColumns, const uint8_t* cells, int cursorRow) {
  View view = Place(terminalRows, terminalColumns);
  // The short view gives up the top row when the last one holds text or the cursor. The cells are
  // read only in that case.
  if (view.fits && view.rows < kScreenRows && (cursorRow == kScreenRows || !RowIsBlank(cells, kScreenRows)))
    view.firstRow = 2;
  return view;
}

View ChooseForPicture(int terminalRows, int terminalColumns) { return Place(terminalRows, terminalColumns); }

std::vector<std::string> TooSmallNotice(int terminalRows, int terminalColumns) {
  char size[96];
  std::snprintf(size, sizeof size, "CARDOLOG needs a terminal of at least %d x %d; this one is %d x %d.",
                kScreenColumns, kFewestRows, terminalColumns, terminalRows);
  // Each sentence word by word into lines of the terminal's width; a word
  // longer than a line is cut.
  std::vector<std::string> lines;
  // A negative width would become a huge size_t, so anything below 1 counts as 1.
  const std::size_t width = terminalColumns > 0 ? static_cast<std::size_t>(terminalColumns) : 1;
  for (const std::string& sentence : {std::string(size), std::string("Make it larger, or press Ctrl+C to leave.")}) {
    std::istringstream words(sentence);
    std::string word, line;
    while (words >> word) {
      // Keeps line no longer than width, so the subtraction below cannot wrap around. At width 10,
      // "CARDOLOG" and "needs" would take 8 + 1 + 5 = 14, so "needs" starts a new line.
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        lines.push_back(line);
        line.clear();
      }
      if (!line.empty()) line += ' ';
      line += word.substr(0, width - line.size());
    }
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::optional<std::pair<int, int>> ScreenCellAt(const View& view, int terminalRow, int terminalColumn) {
  if (!view.fits) return std::nullopt;
  // With top 3 and firstRow 2, terminal row 4 gives 4 - 1 - 3 + 2 = 2, the first row shown.
  const int row = terminalRow - 1 - view.top + view.firstRow;
  const int column = terminalColumn - view.left;
  if (row < view.firstRow || row >= view.firstRow + view.rows || column < 1 || column > kScreenColumns)
    return std::nullopt;
  return std::pair{row, column};
}

}  // namespace screen_view
