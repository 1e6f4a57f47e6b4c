// SPDX-License-Identifier: MIT
// Digits are gathered in an unsigned 32-bit value, so a hexadecimal text can
// fill all 32 bits; the sign is applied last, in 32-bit wrapping arithmetic.
#include "system/parse_number.h"

// Typed text becomes a 32-bit number in one pass from left to right, and the outcome travels
// beside the value in this global. Each ParseNumber overwrites it, on success too, so a caller has
// to look at it before the next conversion. TypedNumber does that at once and turns a failure into
// nullopt.
int16_t ParseError = 0;

namespace {

int DigitValue(char ch, bool hex) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (!hex) return -1;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

int32_t Failed(std::size_t index) {
  ParseError = static_cast<int16_t>(index + 1);
  return 0;
}

}  // namespace

int32_t ParseNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i >= text.size() || DigitValue(text[i], hex) < 0) return Failed(i);
  uint32_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], hex);
    if (digit < 0) return Failed(i);
    if (hex) {
      // Above this value the top four bits are in use and the shift would lose them; leading zeros
      // never trip the test.
      if (value > 0x0FFFFFFFu) return Failed(i);
      value = value << 4 | static_cast<uint32_t>(digit);
    } else {
      // Tested before multiplying, so value cannot wrap: at 214748364 a 7 still fits, but an 8
      // lowers the limit to 214748363 and fails.
      if (value > (2147483647u - static_cast<uint32_t>(digit)) / 10) return Failed(i);
      value = value * 10 + static_cast<uint32_t>(digit);
    }
  }
  ParseError = 0;
  return static_cast<int32_t>(negative ? 0u - value : value);
}

std::string_view WithoutBlanksAround(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<int32_t> TypedNumber(std::string_view line) {
  const int32_t value = ParseNumber(WithoutBlanksAround(line));
  if (ParseError != 0) return std::nullopt;
  return value;
}
