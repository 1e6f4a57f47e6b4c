// SPDX-License-Identifier: MIT
#include "platform/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cctype>
#include <optional>
#include <string>

#include "platform/utf8.h"

namespace {

// The C library's own CP437 converter agrees with our table wherever it
// defines a printable character (it leaves 0..31 and 127 as controls).
TEST(Cp437, AgreesWithTheSystemConverterForPrintableBytes) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int b = 32; b < 256; ++b) {
    if (b == 127) continue;
    char in = static_cast<char>(b);
    char out[8] = {};
    char* inp = &in;
    char* outp = out;
    size_t inLeft = 1, outLeft = sizeof out;
    ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<size_t>(-1)) << b;
    EXPECT_EQ(std::string(out, outp), utf8::Encode(cp437::ToUnicode(static_cast<uint8_t>(b))))
        << "byte " << b;
  }
  iconv_close(cd);
}

TEST(Cp437, ControlBytesShowAsPictures) {
  struct Case {
    uint8_t byte;
    char32_t glyph;
  };
  const Case cases[] = {{0, U' '},         {1, U'\u263A'},  {7, U'\u2022'},  {10, U'\u25D9'},
                        {13, U'\u266A'},   {16, U'\u25BA'}, {17, U'\u25C4'}, {27, U'\u2190'},
                        {31, U'\u25BC'},   {127, U'\u2302'}};
  for (const Case& c : cases) EXPECT_EQ(cp437::ToUnicode(c.byte), c.glyph) << int(c.byte);
  for (int b = 0; b < 256; ++b) {
    const char32_t g = cp437::ToUnicode(static_cast<uint8_t>(b));
    // 0x80 to 0x9F are control codes too, which a terminal may obey like those below 32.
    EXPECT_FALSE(g < 32 || g == 127 || (g >= 0x80 && g < 0xA0)) << "byte " << b << " reaches the terminal as a control";
  }
}

TEST(Cp437, TypedCharactersComeBackAsTheirBytes) {
  // Byte 0 shows as the same space as byte 32 and could not come back as itself, so the round trip
  // starts at 32.
  for (int b = 32; b < 256; ++b) {
    if (b == 127) continue;
    auto back = cp437::FromUnicode(cp437::ToUnicode(static_cast<uint8_t>(b)));
    // ASSERT, because the next line reads the value and an empty optional has none.
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
  }
  EXPECT_FALSE(cp437::FromUnicode(U'\u20AC').has_value());  // the euro sign is not in the code page
}

// A name on disk may hold the glyph of a control byte (U+263A is byte 1);
// typing it gives nothing, since the keyboard gives those bytes as controls.
TEST(Cp437, EveryGlyphBeyondAsciiComesBackAsItsByteButPicturesAreNotTyped) {
  for (int b = 1; b < 256; ++b) {
    const char32_t glyph = cp437::ToUnicode(static_cast<uint8_t>(b));
    if (glyph < 0x80) continue;
    EXPECT_EQ(cp437::ByteOfGlyph(glyph), std::optional<uint8_t>(static_cast<uint8_t>(b))) << b;
  }
  EXPECT_FALSE(cp437::ByteOfGlyph(U'A').has_value());
  EXPECT_FALSE(cp437::ByteOfGlyph(U'\u20AC').has_value());
  EXPECT_FALSE(cp437::FromUnicode(U'\u263A').has_value());
  EXPECT_FALSE(cp437::FromUnicode(U'\u2302').has_value());
}

// A set's text and a typed name as UTF-8: ASCII, controls included, as it is.
TEST(Cp437, TextBecomesUtf8WithAsciiAsItIs) {
  EXPECT_EQ(cp437::ToUtf8("\x82t\x82 Set\x01\r\n\xC9\xCD"), "\xC3\xA9t\xC3\xA9 Set\x01\r\n\xE2\x95\x94\xE2\x95\x90");
  EXPECT_EQ(cp437::ToUtf8(""), "");
}

TEST(Cp437, AsciiStandInsArePrintableAndKeepFramesReadable) {
  for (int b = 0; b < 256; ++b) {
    const char a = cp437::ToAscii(static_cast<uint8_t>(b));
    // The cast keeps bytes above 127 from reaching isprint as negative numbers, for which it is
    // undefined.
    EXPECT_TRUE(std::isprint(static_cast<unsigned char>(a))) << "byte " << b;
  }
  EXPECT_EQ(cp437::ToAscii(0xCD), '=');
  EXPECT_EQ(cp437::ToAscii(0xC4), '-');
  EXPECT_EQ(cp437::ToAscii(0xB3), '|');
  EXPECT_EQ(cp437::ToAscii(0xBA), '|');
  // A corner becomes a plus sign whether its lines are mixed, as here, or both double, as in 0xC9.
  EXPECT_EQ(cp437::ToAscii(0xD5), '+');
  EXPECT_EQ(cp437::ToAscii(0xC9), '+');
  EXPECT_EQ(cp437::ToAscii('A'), 'A');
}

}  // namespace
