// SPDX-License-Identifier: MIT
#include "platform/pc/console.h"

#include <cstring>

#include "platform/backend.h"
#include "platform/pc/display.h"
#include "platform/pc/video.h"

namespace console {
namespace {

struct ConsoleState {
  Rect window{1, 1, 80, 25};
  int x = 1;  // cursor, screen column
  int y = 1;  // cursor, screen row
  uint8_t attr = 0x0E;
};

ConsoleState state;

uint8_t* Cell(int column, int row) {
  const video::ModeInfo mode = video::GetMode();
  uint8_t* memory = video::Memory(mode.mode == 7 ? video::kMonoSegment : video::kColourSegment);
  // A cell is two bytes, character then attribute: at 80 columns, column 3 of row 2 starts at byte
  // (80 + 2) * 2 = 164.
  return memory + ((row - 1) * mode.columns + (column - 1)) * 2;
}

void BlankRow(int row, int fromColumn) {
  for (int x = fromColumn; x <= state.window.x2; ++x) {
    uint8_t* cell = Cell(x, row);
    cell[0] = ' ';
    cell[1] = state.attr;
  }
}

void ScrollUp() {
  const Rect& w = state.window;
  const std::size_t bytes = static_cast<std::size_t>(w.x2 - w.x1 + 1) * 2;
  // Runs from the top down so that each row is copied up before it is overwritten. A window of one
  // row skips the loop and is just blanked.
  for (int row = w.y1; row < w.y2; ++row) std::memmove(Cell(w.x1, row), Cell(w.x1, row + 1), bytes);
  BlankRow(w.y2, w.x1);
}

void LineFeed() {
  if (state.y < state.window.y2) {
    ++state.y;
  } else {
    ScrollUp();
  }
}

void PutGlyph(uint8_t ch) {
  uint8_t* cell = Cell(state.x, state.y);
  cell[0] = ch;
  cell[1] = state.attr;
  // The wrap comes with the glyph that fills the last column, not with the next one, so writing
  // the window's bottom right cell scrolls at once.
  if (++state.x > state.window.x2) {
    state.x = state.window.x1;
    LineFeed();
  }
}

void Put(uint8_t ch) {
  switch (ch) {
    case 7:
      backend::Current().Beep();
      return;
    case 8:
      // Moves without erasing and stops at the window's left edge; line input therefore erases
      // with backspace, space, backspace.
      if (state.x > state.window.x1) --state.x;
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      state.x = state.window.x1;
      return;
    default:
      PutGlyph(ch);
  }
}

}  // namespace

void SetWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > 80 || y2 > 25 || x1 > x2 || y1 > y2) return;
  state.window = {x1, y1, x2, y2};
  state.x = x1;
  state.y = y1;
}

Rect Window() { return state.window; }

void GotoXY(int column, int row) {
  // Window positions become screen cells here: with the window's left edge at 10, column 1 is
  // screen column 10.
  const int x = state.window.x1 + column - 1;
  const int y = state.window.y1 + row - 1;
  if (column < 1 || row < 1 || x > state.window.x2 || y > state.window.y2) return;
  state.x = x;
  state.y = y;
}

int WhereX() { return state.x - state.window.x1 + 1; }
int WhereY() { return state.y - state.window.y1 + 1; }

void PlaceCursor(int column, int row) {
  if (column < 1 || row < 1 || column > 80 || row > 25) return;
  state.x = column;
  state.y = row;
}

int CursorScreenColumn() { return state.x; }
int CursorScreenRow() { return state.y; }

void Clear() {
  for (int row = state.window.y1; row <= state.window.y2; ++row) BlankRow(row, state.window.x1);
  state.x = state.window.x1;
  state.y = state.window.y1;
  display::Touched();
}

void ClearToEol() {
  BlankRow(state.y, state.x);
  display::Touched();
}

void SetTextColour(int colour) {
  // The colour is a byte, as the original takes it: a negative value wraps round.
  uint8_t c = static_cast<uint8_t>(colour);
  // Moves the request for blinking to bit 7, since the mask below drops bits 4 to 6: 20 becomes
  // 0x84. A colour under 16 turns blinking off.
  if (c > 15) c = static_cast<uint8_t>((c & 0x0F) | 0x80);
  state.attr = static_cast<uint8_t>((state.attr & 0x70) | (c & 0x8F));
}

void SetBackground(int colour) {
  // Keeps the blink bit and the foreground; colour 9 acts as 1.
  state.attr = static_cast<uint8_t>((state.attr & 0x8F) | ((colour & 7) << 4));
}

uint8_t TextAttr() { return state.attr; }

void Write(std::string_view text) {
  for (char ch : text) Put(static_cast<uint8_t>(ch));
  display::Touched();
}

void WriteGlyphs(std::string_view text) {
  for (char ch : text) PutGlyph(static_cast<uint8_t>(ch));
  display::Touched();
}

void WriteLine(std::string_view text) {
  Write(text);
  // A text that exactly fills the row has already wrapped, so this then leaves an empty row
  // beneath it.
  Write("\r\n");
}

void Reset(bool monochrome) {
  state = ConsoleState{};
  state.attr = monochrome ? 0x0F : 0x0E;
  ResetLineInput();
}

}  // namespace console
