// SPDX-License-Identifier: MIT
// Frame styles and the drawing of one framed box.
#pragma once
#include <array>
#include <cstdint>

// Per style: top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
extern const std::array<std::array<uint8_t, 8>, 6> FrameChars;

// Nothing for a height or width below 2; style 0 is a blank box; any other
// style draws its frame with a blank interior, all in attr.
void DrawFrame(int row, int column, int height, int width, uint8_t attr, int style);
