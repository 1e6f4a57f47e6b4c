// SPDX-License-Identifier: MIT
#include "ui/cursor.h"

#include "platform/pc/video.h"

void SwapCursorShape(uint16_t& saved, uint16_t next) {
  saved = video::CursorShape();
  video::SetCursorType(next);
}
