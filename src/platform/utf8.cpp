// SPDX-License-Identifier: MIT
#include "platform/utf8.h"

#include <cstdint>

namespace utf8 {

// The lead byte gives the length and the top bits, then each continuation byte adds six. E2 82 AC
// starts with 2, grows to 0x82 and ends as U+20AC.
std::optional<char32_t> Decode(std::string_view text, std::size_t& at) {
  if (at >= text.size()) return std::nullopt;
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  if (lead < 0x80) return static_cast<char32_t>(text[at++]);
  int extra;
  char32_t ch;
  char32_t least;  // the smallest code point that needs this many bytes
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, ch = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, ch = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, ch = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;  // a continuation byte, or F8..FF
  }
  // The lead byte and all its continuation bytes must lie within the text before any of them is
  // read.
  if (text.size() - at <= static_cast<std::size_t>(extra)) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    const uint8_t next = byte(at + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (next & 0x3F);
  }
  // `least` catches overlong forms: C0 80 decodes to 0, which is below 0x80.
  if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  // `at` moves only here, after every check, so that a failure leaves it where it was.
  at += static_cast<std::size_t>(extra) + 1;
  return ch;
}

// The ranges mirror Decode's: U+20AC is below 0x10000 and gives E2 82 AC. Surrogates and values
// above 0x10FFFF are not checked for here.
std::string Encode(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

}  // namespace utf8
