// SPDX-License-Identifier: MIT
// UTF-8 both ways. Decoding is strict, for telling a UTF-8 file name from
// one made of code page 437 bytes: overlong forms, surrogates, code points
// above U+10FFFF and cut-off sequences are not UTF-8.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace utf8 {

// The code point that starts at text[at], with `at` moved past it; nothing,
// and `at` unchanged, when no valid sequence starts there.
std::optional<char32_t> Decode(std::string_view text, std::size_t& at);

// The UTF-8 bytes of one code point.
std::string Encode(char32_t ch);

}  // namespace utf8
