// SPDX-License-Identifier: MIT
// The cursor shape switch. A shape is the BIOS word: high byte the first scan
// line, low byte the last; bit 5 of the first scan line hides the cursor.
#pragma once
#include <cstdint>

constexpr uint16_t HiddenCursor = 0x2000;

// Keeps the current shape in `saved`, then gives the cursor the shape `next`.
void SwapCursorShape(uint16_t& saved, uint16_t next);
