// SPDX-License-Identifier: MIT
// Strict UTF-8: what is one code point, and what is no UTF-8 at all.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

// Checks that UTF-8 is decoded strictly and that encoding can be undone. Decode takes a position
// by reference: it moves past one code point when the bytes there are valid, and otherwise returns
// nothing and leaves the position alone. A table of valid and malformed beginnings drives the
// decoding test, and a second test compares encoded bytes and reads them back.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::optional<char32_t> ch;  // the code point at the start, if any
  std::size_t length;          // the bytes it took
};

// GoogleTest finds this through the argument's namespace and prints the name in place of the raw
// bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, OneCodePointOrNone) {
  const DecodeCase& c = GetParam();
  std::size_t at = 0;
  EXPECT_EQ(utf8::Decode(c.bytes, at), c.ch);
  // Only the first code point is taken: C3 9C followed by m stops at 2.
  EXPECT_EQ(at, c.length);
}

// Limits stand beside what lies just past them: F4 8F BF BF is U+10FFFF, and F4 90 80 80 is one
// beyond. The literal for the missing continuation is in two pieces because the hex escape would
// otherwise take the A as a further digit.
INSTANTIATE_TEST_SUITE_P(
    Utf8, Utf8Decode,
    ::testing::Values(DecodeCase{"Ascii", "A", U'A', 1}, DecodeCase{"Escape", "\x1b[", U'\x1b', 1},
                      DecodeCase{"TwoBytes", "\xC3\x9Cm", U'\u00DC', 2},
                      DecodeCase{"SmallestTwoBytes", "\xC2\x80", U'\u0080', 2},
                      DecodeCase{"ThreeBytes", "\xE2\x98\xBA", U'\u263A', 3},
                      DecodeCase{"SmallestThreeBytes", "\xE0\xA0\x80", U'\u0800', 3},
                      DecodeCase{"FourBytes", "\xF0\x9F\x83\x8F", U'\U0001F0CF', 4},
                      DecodeCase{"Largest", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
                      DecodeCase{"LoneContinuation", "\x9B", std::nullopt, 0},
                      DecodeCase{"CodePage437Byte", "\x82t", std::nullopt, 0},
                      DecodeCase{"OverlongSlash", "\xC0\xAF", std::nullopt, 0},
                      DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", std::nullopt, 0},
                      DecodeCase{"OverlongFourBytes", "\xF0\x80\x80\xAF", std::nullopt, 0},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", std::nullopt, 0},
                      DecodeCase{"BeyondUnicode", "\xF4\x90\x80\x80", std::nullopt, 0},
                      DecodeCase{"FiveByteLead", "\xF8\x88\x80\x80\x80", std::nullopt, 0},
                      DecodeCase{"CutOff", "\xE2\x98", std::nullopt, 0},
                      DecodeCase{"ContinuationMissing", "\xC3" "A", std::nullopt, 0},
                      DecodeCase{"Empty", "", std::nullopt, 0}),
    [](const ::testing::TestParamInfo<DecodeCase>& param) { return std::string(param.param.name); });

// One code point of each length, and each one decodes back to itself.
TEST(Utf8Encode, EachLengthAndBack) {
  EXPECT_EQ(utf8::Encode(U'A'), "A");
  EXPECT_EQ(utf8::Encode(U'\u00E9'), "\xC3\xA9");
  EXPECT_EQ(utf8::Encode(U'\u2554'), "\xE2\x95\x94");
  EXPECT_EQ(utf8::Encode(U'\U0001F0A1'), "\xF0\x9F\x82\xA1");
  for (char32_t ch : {U'A', U'\u00E9', U'\u2554', U'\U0001F0A1'}) {
    const std::string bytes = utf8::Encode(ch);
    std::size_t at = 0;
    EXPECT_EQ(utf8::Decode(bytes, at), std::optional<char32_t>(ch));
    // The decoder has to use up all the bytes the encoder wrote, not just arrive at the same code
    // point.
    EXPECT_EQ(at, bytes.size());
  }
}

}  // namespace
