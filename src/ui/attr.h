// SPDX-License-Identifier: MIT
// Attribute bytes: foreground in bits 0-3, background in bits 4-6, blink in bit 7.
#pragma once
#include <cstdint>

// (bg * 16 + fg) mod 256, plus 112 when fg > 15, so that fg 16..31 blinks.
// Nothing is checked: a bg of 8 or more also sets the blink bit.
uint8_t MakeAttr(int fg, int bg);
