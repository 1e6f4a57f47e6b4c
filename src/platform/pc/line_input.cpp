// SPDX-License-Identifier: MIT
// Line input with echo. The previous line is kept so that Ctrl+D and Ctrl+F
// can type its characters again, as the PC's line editor does.
//
// Invariant while a line is read: the cursor stands on the cell just after
// the last echoed character, or on the window's top-left cell when that cell
// has scrolled out of the window. Echo only ever moves forward through the
// window's cells row by row, and a scroll moves the echo up with the window,
// so the last character is always the cell before the cursor, across the
// left edge onto the row above, unless the cursor is at the top-left.
#include <optional>
#include <string>

#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"

namespace console {
namespace {

constexpr std::size_t kMaxLine = 126;

std::string previous_line;

void Append(std::string& line, uint8_t ch) {
  if (line.size() >= kMaxLine) return;
  line.push_back(static_cast<char>(ch));
  Write(std::string_view(reinterpret_cast<const char*>(&ch), 1));
}

// Takes back the last character. A plain "\b \b" cannot cross the left
// edge, which would leave the wrapped part of a long line on the screen.
void EraseLast(std::string& line) {
  line.pop_back();
  int column = WhereX();
  int row = WhereY();
  if (column > 1) {
    --column;
  } else if (row > 1) {
    const Rect w = Window();
    column = w.x2 - w.x1 + 1;
    --row;
  } else {
    return;  // the character scrolled out of the window with the rows above
  }
  // Never the bottom-right cell (the cursor would then stand past the
  // window), so writing the blank cannot scroll.
  GotoXY(column, row);
  Write(" ");
  GotoXY(column, row);
}

std::optional<std::string> ReadLineWith(bool escapeLeaves) {
  std::string line;
  for (;;) {
    const uint8_t ch = keyboard::ReadKey();
    if (ch == 0) {
      keyboard::ReadKey();  // an extended key has no place in a typed line
      continue;
    }
    // The empty line of a paste is no line.
    if (ch == keys::Enter && line.empty() && keyboard::SoftLineEndRead()) continue;
    if (ch == keys::Enter) break;
    if (ch == keys::Backspace) {
      if (!line.empty()) EraseLast(line);
    } else if (ch == keys::Esc) {
      if (line.empty() && escapeLeaves) return std::nullopt;
      while (!line.empty()) EraseLast(line);
    } else if (ch == keys::CtrlD) {
      if (line.size() < previous_line.size()) Append(line, static_cast<uint8_t>(previous_line[line.size()]));
    } else if (ch == keys::CtrlF) {
      while (line.size() < previous_line.size() && line.size() < kMaxLine)
        Append(line, static_cast<uint8_t>(previous_line[line.size()]));
    } else if (ch >= 32 && ch != 127) {
      Append(line, ch);
    }
  }
  WriteLine();
  previous_line = line;
  return line;
}

}  // namespace

std::string ReadLine() { return *ReadLineWith(false); }

std::optional<std::string> ReadLineOrEscape() { return ReadLineWith(true); }

void ResetLineInput() { previous_line.clear(); }

}  // namespace console
