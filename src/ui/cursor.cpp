// SPDX-License-Identifier: MIT
#include "ui/cursor.h"

#include "platform/pc/console.h"
#include "platform/pc/video.h"

// Shape and position are handled apart: the caller keeps the old shape for switching back, while
// CursorOnFocus puts the position back itself when destroyed.
void SwapCursorShape(uint16_t& saved, uint16_t next) {
  saved = video::CursorShape();
  video::SetCursorType(next);
}

CursorOnFocus::CursorOnFocus() : row_(console::CursorScreenRow()), column_(console::CursorScreenColumn()) {}

CursorOnFocus::~CursorOnFocus() { console::PlaceCursor(column_, row_); }

void CursorOnFocus::Place(int row, int column) { console::PlaceCursor(column, row); }
