// SPDX-License-Identifier: MIT
// Console fonts built byte by byte here: PSF1 with a u16 Unicode table, PSF2
// with a UTF-8 one, plain and gzip-compressed, and broken ones.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pictures/psf_font.h"
#include "scratch_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// 256 glyphs of 8 x 8. Glyph 1 has a left column and a top row of ink; it
// shows 'A' and Greek Alpha, and has the sequence A + combining acute.
// Glyph 2 shows e-acute. Every other glyph shows nothing.
Bytes Psf1() {
  Bytes b = {0x36, 0x04, 0x02, 8};
  for (int g = 0; g < 256; ++g)
    for (int row = 0; row < 8; ++row) b.push_back(g == 1 ? (row == 0 ? 0xFF : 0x80) : 0x00);
  for (int g = 0; g < 256; ++g) {
    if (g == 1) {
      for (uint16_t u : {0x0041, 0x0391, 0xFFFE, 0x0041, 0x0301}) Put16(b, u);
    } else if (g == 2) {
      Put16(b, 0x00E9);
    }
    Put16(b, 0xFFFF);
  }
  return b;
}

// 3 glyphs of 10 x 10 (two bytes a row). Glyph 1 has ink only in its
// rightmost column; it shows e-acute and Omega and has the sequence e +
// combining acute.
Bytes Psf2() {
  Bytes b = {0x72, 0xB5, 0x4A, 0x86};
  Put32(b, 0);
  Put32(b, 32);
  Put32(b, 1);
  Put32(b, 3);
  Put32(b, 20);
  Put32(b, 10);
  Put32(b, 10);
  for (int g = 0; g < 3; ++g)
    for (int row = 0; row < 10; ++row) {
      b.push_back(0x00);
      b.push_back(g == 1 ? 0x40 : 0x00);
    }
  for (uint8_t byte : {0x41, 0xFF}) b.push_back(byte);
  for (uint8_t byte : {0xC3, 0xA9, 0xCE, 0xA9, 0xFE, 0x65, 0xCC, 0x81, 0xFF}) b.push_back(byte);
  b.push_back(0xFF);
  return b;
}

std::string WritePlain(const ScratchDir& dir, const std::string& name, const Bytes& bytes) {
  dir.Put(name, std::string(bytes.begin(), bytes.end()));
  return dir / name;
}

std::string WriteGzip(const std::string& path, const Bytes& bytes) {
  gzFile file = gzopen(path.c_str(), "wb");
  gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(file);
  return path;
}

TEST(PsfFont, Psf1GlyphsAreFoundByUnicodePlainOrCompressed) {
  ScratchDir dir;
  for (const std::string& path : {WritePlain(dir, "f.psf", Psf1()), WriteGzip(dir.path + "/f.psf.gz", Psf1())}) {
    SCOPED_TRACE(path);
    const auto font = psf_font::Load(path);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->width, 8);
    EXPECT_EQ(font->height, 8);
    EXPECT_EQ(font->GlyphCount(), 256);
    EXPECT_EQ(font->GlyphFor(U'A'), 1);
    EXPECT_EQ(font->GlyphFor(U'\u0391'), 1);
    EXPECT_EQ(font->GlyphFor(U'\u00E9'), 2);
    // In table order, not code page order: no entry means no glyph.
    EXPECT_FALSE(font->GlyphFor(U'B').has_value());
    // Code points of a sequence name no glyph of their own.
    EXPECT_FALSE(font->GlyphFor(U'\u0301').has_value());
    EXPECT_TRUE(font->Ink(1, 0, 0));
    EXPECT_TRUE(font->Ink(1, 7, 0));
    EXPECT_TRUE(font->Ink(1, 0, 7));
    EXPECT_FALSE(font->Ink(1, 7, 7));
    EXPECT_FALSE(font->Ink(1, 8, 0)) << "outside the glyph";
    EXPECT_FALSE(font->Ink(2, 0, 0));
  }
}

TEST(PsfFont, Psf2WithWideRowsAndAUtf8Table) {
  ScratchDir dir;
  const auto font = psf_font::Load(WriteGzip(dir.path + "/f.psfu.gz", Psf2()));
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->width, 10);
  EXPECT_EQ(font->height, 10);
  EXPECT_EQ(font->GlyphCount(), 3);
  EXPECT_EQ(font->GlyphFor(U'A'), 0);
  EXPECT_EQ(font->GlyphFor(U'\u00E9'), 1);
  EXPECT_EQ(font->GlyphFor(U'\u03A9'), 1);
  EXPECT_FALSE(font->GlyphFor(U'e').has_value());
  EXPECT_TRUE(font->Ink(1, 9, 0));
  EXPECT_TRUE(font->Ink(1, 9, 9));
  EXPECT_FALSE(font->Ink(1, 8, 0));
  EXPECT_FALSE(font->Ink(1, 1, 0)) << "the second byte's first bit is column 8, not column 1";
}

TEST(PsfFont, BrokenFilesAreNotFonts) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes badMagic = Psf1();
  badMagic[1] = 0x05;
  Bytes shortBitmaps = Psf1();
  shortBitmaps.resize(4 + 255 * 8);
  Bytes shortTable = Psf1();
  shortTable.resize(shortTable.size() - 3);
  Bytes badCharSize = Psf2();
  badCharSize[20] = 19;
  Bytes badUtf8 = Psf2();
  badUtf8[32 + 60 + 3] = 0xC3;  // glyph 1's e-acute: a lead byte where its continuation byte belongs
  const std::vector<Case> cases = {
      {"empty", {}},
      {"wrong magic", badMagic},
      {"bitmaps cut short", shortBitmaps},
      {"Unicode table cut short", shortTable},
      {"PSF2 glyph size not width x height", badCharSize},
      {"PSF2 table with a broken UTF-8 character", badUtf8},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(psf_font::Load(WritePlain(dir, "bad.psf", c.bytes)).has_value());
  }
  EXPECT_FALSE(psf_font::Load(dir.path + "/missing.psf.gz").has_value());
}

}  // namespace
