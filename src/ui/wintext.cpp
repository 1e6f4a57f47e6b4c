// SPDX-License-Identifier: MIT
#include "ui/wintext.h"

#include <algorithm>

#include "platform/pc/keyboard.h"
#include "ui/cells.h"
#include "ui/cursor.h"
#include "ui/windows.h"

namespace {

// Turns offsets within the top window into screen cells and draws there in that window's
// attribute. Each call looks the top window up again, so opening or closing one redirects the next
// text. Texts are cut before their position is worked out, so centring goes by the characters
// drawn.
constexpr std::size_t kMaxText = 80;

std::string_view Cut(std::string_view text) { return text.substr(0, std::min(text.size(), kMaxText)); }

const WindowRec* Top() { return WindowDepth == 0 ? nullptr : &WindowSlots[WindowDepth].Rec; }

// Both halves round down: column 10, width 20 and length 4 give 39 / 2 - 2 = 17.
int CentredColumn(const WindowRec& w, int length) { return (w.Column + (w.Column + w.Width - 1)) / 2 - length / 2; }

}  // namespace

void WindowTitle(std::string_view text, int position) {
  const WindowRec* w = Top();
  if (w == nullptr) return;
  text = Cut(text);
  const int length = static_cast<int>(text.size());
  const int centred = CentredColumn(*w, length);
  const int bottom = w->Row + w->Height - 1;
  const uint8_t attr = static_cast<uint8_t>(w->Attr);
  switch (position) {
    case 1: PutText(w->Row, w->Column + 2, text, attr); break;
    case 2: PutText(w->Row, centred, text, attr); break;
    // The last character lands on Column + Width - 3, which leaves one frame cell before the
    // corner.
    case 3: PutText(w->Row, w->Column + w->Width - length - 2, text, attr); break;
    case 4: PutText(bottom, w->Column + 2, text, attr); break;
    case 5: PutText(bottom, centred, text, attr); break;
    case 6: PutText(bottom, w->Column + w->Width - length - 2, text, attr); break;
    default: break;
  }
}

int TitleRoom(int position) {
  const WindowRec* w = Top();
  if (w == nullptr || position < 1 || position > 6) return 0;
  const int inside = w->Width - 2;  // the frame cells between the corners
  if (position != 2 && position != 5) return std::max(0, inside - 1);  // one cell stays by the corner
  // Centring rounds the start to the left, so an even width has one less.
  const int right = w->Column + w->Width - 1;
  int length = std::max(0, inside);
  // Tries shorter lengths until both corners are clear. At column 10 and width 20, length 18 would
  // start on the corner at 10, while 17 covers 11 to 27 and fits.
  while (length > 0 && (CentredColumn(*w, length) <= w->Column || CentredColumn(*w, length) + length - 1 >= right))
    --length;
  return length;
}

void ClearWindow() {
  const WindowRec* w = Top();
  if (w == nullptr) return;
  // The outermost cells are left alone whatever the frame style, so titles on the frame lines
  // stay.
  FillCells(w->Row + 1, w->Column + 1, w->Height - 2, w->Width - 2, ' ', static_cast<uint8_t>(w->Attr));
}

void WriteAt(std::string_view text, int column, int row) {
  const WindowRec* w = Top();
  if (w == nullptr) return;
  PutText(w->Row + row, w->Column + column, Cut(text), static_cast<uint8_t>(w->Attr));
}

void WriteCentred(std::string_view text, int row) {
  const WindowRec* w = Top();
  if (w == nullptr) return;
  PutTextCentred(w->Row + row, w->Column, w->Column + w->Width, Cut(text), static_cast<uint8_t>(w->Attr));
}

uint8_t KeyPrompt(std::string_view text, int row) {
  WriteCentred(text, row);
  // Declared outside the if so that it lives until the key has been read; inside, it would be
  // destroyed before the wait. With no window open the key is still read.
  CursorOnFocus focus;
  if (const WindowRec* w = Top())
    focus.Place(w->Row + row, CentredStart(w->Column, w->Column + w->Width, Cut(text).size()));
  return keyboard::ReadKeyOrClick();
}
