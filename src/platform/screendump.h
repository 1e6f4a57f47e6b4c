// The last 80x25 screen as text with SGR colour codes, printed after the
// terminal is given back so that it stays visible when the program has ended.
#pragma once
#include <cstdint>
#include <string>

#include "platform/attrmap.h"

namespace screendump {

// 25 lines of 80 cells, each line ending in a colour reset and CR LF.
std::string Render(const uint8_t* textMemory, attrmap::Depth depth, bool utf8);

// The UTF-8 bytes of one code point.
std::string Utf8(char32_t ch);

}  // namespace screendump
