// SPDX-License-Identifier: MIT
#include "ui/cursor.h"

#include "platform/video.h"

// Because `next` is a copy, SwapCursorShape(s, s) exchanges s with the cursor's shape.
void SwapCursorShape(uint16_t& saved, uint16_t next) {
  saved = video::CursorShape();
  video::SetCursorType(next);
}
