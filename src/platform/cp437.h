// SPDX-License-Identifier: MIT
// Code page 437: the one table between screen bytes and Unicode.
// Every byte 0..255 has a glyph (0 shows as a space, 1..31 and 127 as their
// PC pictures), so no screen byte can ever reach a terminal as a control.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp437 {

// The Unicode code point shown for a screen byte.
char32_t ToUnicode(uint8_t byte);

// The screen byte for a typed character, if code page 437 has it.
// Control characters below 32 map to themselves, as the keyboard gives them.
std::optional<uint8_t> FromUnicode(char32_t ch);

// The byte whose glyph is this character beyond ASCII, the PC pictures of
// 1..31 and 127 among them (U+263A is byte 1).
std::optional<uint8_t> ByteOfGlyph(char32_t glyph);

// Text of screen bytes as UTF-8: ASCII as it is (controls included), every
// byte from 0x80 as its glyph.
std::string ToUtf8(std::string_view text);

// A plain ASCII stand-in for terminals whose locale is not UTF-8.
char ToAscii(uint8_t byte);

}  // namespace cp437
