// SPDX-License-Identifier: MIT
#include "ui/attr.h"

// Packs both colours into one byte: fg 20, bg 1 gives 36 + 112 = 148.
uint8_t MakeAttr(int fg, int bg) {
  int value = (bg * 16 + fg) & 0xFF;
  if (fg > 15) value = (value + 112) & 0xFF;
  return static_cast<uint8_t>(value);
}
