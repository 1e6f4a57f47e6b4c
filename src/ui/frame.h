// SPDX-License-Identifier: MIT
// Frame styles and the drawing of one framed box.
#pragma once
#include <array>
#include <cstdint>

// The frame styles: rows of FrameChars.
constexpr int kBlankFrame = 0;         // no frame: the box is filled with blanks
constexpr int kSingleFrame = 1;        // single lines
constexpr int kDoubleFrame = 2;        // double lines
constexpr int kDoubleSidesFrame = 3;   // single across, double down
constexpr int kDoubleRulesFrame = 4;   // double across, single down
constexpr int kPointerFrame = 5;       // double lines, a pointer at the top left

// Per style: top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
extern const std::array<std::array<uint8_t, 8>, 6> FrameChars;

// Nothing for a height or width below 2; kBlankFrame is a blank box; any other
// style draws its frame with a blank interior, all in attr.
void DrawFrame(int row, int column, int height, int width, uint8_t attr, int style);
