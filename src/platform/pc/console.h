// SPDX-License-Identifier: MIT
// The console: a window of the text screen with a cursor and current colours,
// through which prompts, typed echo and progress lines are written. Cursor
// positions count from the console window's top-left cell, (1, 1).
// Texts are code page 437 bytes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

struct Rect {
  int x1, y1, x2, y2;  // screen columns x1..x2, rows y1..y2
};

// An invalid rectangle is ignored; a valid one becomes the console window
// and the cursor goes to its top-left cell.
void SetWindow(int x1, int y1, int x2, int y2);
Rect Window();

// A position outside the console window is ignored.
void GotoXY(int column, int row);
int WhereX();
int WhereY();
// The cursor's screen cell (column, row), for the terminal.
int CursorScreenColumn();
int CursorScreenRow();
// The cursor onto a screen cell, inside the console window or not, as the
// BIOS's set-cursor service puts it; a cell off the screen is ignored. Text
// is written inside the window only: whoever puts the cursor outside it
// puts it back before writing.
void PlaceCursor(int column, int row);

void Clear();
void ClearToEol();

// 16 and above: blinking text in colour c mod 16.
void SetTextColour(int colour);
// Colour b mod 8.
void SetBackground(int colour);
uint8_t TextAttr();

// Writes at the cursor in the current colours; wraps at the right edge and
// scrolls the console window at its bottom. Byte 7 rings the bell, 8 moves
// back, 10 moves down, 13 returns to the left edge.
void Write(std::string_view text);
void WriteLine(std::string_view text = {});
// Writes every byte as its glyph, control bytes included: for names that
// come from outside (file names), which must never act as controls.
void WriteGlyphs(std::string_view text);

// A typed line with echo: at most 126 characters, Backspace, Esc, Ctrl+D and
// Ctrl+F (the previous line's next character / the rest of it); Enter ends it.
std::string ReadLine();
// The same, but Esc on an empty line leaves it: no line at all.
std::optional<std::string> ReadLineOrEscape();

// Start state: the whole screen, cursor at its top left, yellow on black
// (white on black in monochrome).
void Reset(bool monochrome);
// Forgets the previous typed line (part of Reset).
void ResetLineInput();

}  // namespace console
