// SPDX-License-Identifier: MIT
// File names shown on the code page 437 screen, and typed names made into
// file names.
#include "platform/files/file_name_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// One conversion for either suite: `from` goes in and `to` must come out. Both strings are built
// from literals, which end at the first zero byte, so a row cannot hold one.
struct NameCase {
  const char* name;
  std::string from, to;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name, where its fallback
// printer would dump the bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class ShownName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ShownName, AsGlyphsOrAsItsBytes) { EXPECT_EQ(file_name_text::Shown(GetParam().from), GetParam().to); }

// A name is converted whole or left alone: the e acute of OneCharacterWithoutAGlyph would be the
// byte 82, but the euro sign beside it has no glyph, so no byte changes. Some literals are split
// because \x takes every hex digit that follows it, and the b after \xA0 would be read as part of
// the number.
INSTANTIATE_TEST_SUITE_P(
    FileNameText, ShownName,
    ::testing::Values(
        NameCase{"Ascii", "CARDS.SET", "CARDS.SET"},
        NameCase{"ControlBytesStay", "a\ab\nc\x1b[31m.set", "a\ab\nc\x1b[31m.set"},
        NameCase{"Umlaut", "\xC3\x9Cmlaut.SET", "\x9Amlaut.SET"},
        NameCase{"Accents", "\xC3\xA9t\xC3\xA9.SET", "\x82t\x82.SET"},
        NameCase{"BoxAndGreek", "\xE2\x95\x94\xCE\xB1.SET", "\xC9\xE0.SET"},
        NameCase{"NoBreakSpace", "a\xC2\xA0" "b", "a\xFF" "b"},
        NameCase{"PictureOfAControlByte", "\xE2\x98\xBA.SET", "\x01.SET"},
        NameCase{"House", "\xE2\x8C\x82", "\x7F"},
        NameCase{"OldCodePage437Name", "\x82t\x82.SET", "\x82t\x82.SET"},
        NameCase{"LoneC1Byte", "x\x9B" "1m.SET", "x\x9B" "1m.SET"},
        NameCase{"UnicodeWithoutAGlyph", "\xE6\x97\xA5\xE6\x9C\xAC.SET", "\xE6\x97\xA5\xE6\x9C\xAC.SET"},
        NameCase{"OneCharacterWithoutAGlyph", "\xC3\xA9\xE2\x82\xAC.SET", "\xC3\xA9\xE2\x82\xAC.SET"},
        NameCase{"EncodedC1Control", "\xC2\x9B" "1m", "\xC2\x9B" "1m"},
        NameCase{"Overlong", "\xC0\xAF.SET", "\xC0\xAF.SET"},
        NameCase{"CutOffAtTheEnd", "\xC3\xA9\xC3", "\xC3\xA9\xC3"},
        NameCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<NameCase>& param) { return std::string(param.param.name); });

class TypedName : public ::testing::TestWithParam<NameCase> {};

TEST_P(TypedName, BecomesUtf8) { EXPECT_EQ(file_name_text::FromTyped(GetParam().from), GetParam().to); }

// Box turns three typed bytes into nine, since each of its line-drawing characters takes three
// bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    FileNameText, TypedName,
    ::testing::Values(NameCase{"Ascii", "TOPPS 1990", "TOPPS 1990"}, NameCase{"Accents", "\x82t\x82", "\xC3\xA9t\xC3\xA9"},
                      NameCase{"Umlaut", "\x9Amlaut", "\xC3\x9Cmlaut"}, NameCase{"SharpS", "\xE1", "\xC3\x9F"},
                      NameCase{"Box", "\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
                      NameCase{"LastByte", "\xFF", "\xC2\xA0"}, NameCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<NameCase>& param) { return std::string(param.param.name); });

// Every byte the line input can give shows again as itself once it is a file name.
TEST(FileNameText, EveryTypedByteShowsAsTyped) {
  // The counter is an int because an unsigned char could not reach 256 to end the loop.
  for (int b = 32; b < 256; ++b) {
    if (b == 127) continue;
    const std::string typed = "A" + std::string(1, static_cast<char>(b)) + "Z";
    EXPECT_EQ(file_name_text::Shown(file_name_text::FromTyped(typed)), typed) << "byte " << b;
  }
}

}  // namespace
