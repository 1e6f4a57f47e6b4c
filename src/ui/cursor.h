// SPDX-License-Identifier: MIT
// The cursor shape switch. A shape is the BIOS word: high byte the first scan
// line, low byte the last; bit 5 of the first scan line hides the cursor.
#pragma once
#include <cstdint>

constexpr uint16_t HiddenCursor = 0x2000;

// Keeps the current shape in `saved`, then gives the cursor the shape `next`.
void SwapCursorShape(uint16_t& saved, uint16_t next);

// While it lives, the cursor may stand on a screen's focus while a key is
// awaited (the first cell of a light bar, a key prompt), as a DOS program
// puts it there; a screen reader, a braille display or a magnifier follows
// it. At its end the cursor is back where the console had it, so nothing
// written through the console afterwards moves.
class CursorOnFocus {
 public:
  CursorOnFocus();
  ~CursorOnFocus();
  CursorOnFocus(const CursorOnFocus&) = delete;
  CursorOnFocus& operator=(const CursorOnFocus&) = delete;
  void Place(int row, int column);  // a screen cell

 private:
  int row_, column_;
};
