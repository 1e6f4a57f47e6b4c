// SPDX-License-Identifier: MIT
// Reads the whole file through zlib, which passes an uncompressed file
// through unchanged. Only single code points of the Unicode table are kept:
// a sequence (a base with combining marks) names no character of its own.
#include "platform/pictures/psf_font.h"

#include <cstddef>

#include "platform/pictures/zlib_library.h"

namespace psf_font {
namespace {

// Loads a console font into memory and answers which glyph shows a character and which of its
// pixels are ink. ReadAll fetches the bytes, and Load recognises the format by its first bytes,
// checks the sizes, copies the bitmaps and fills the character map from the table behind them, or
// by glyph number if there is none. GlyphFor and Ink then work on the finished Font alone. A read
// error, an unknown header or a truncated table yields no font at all.
std::optional<std::vector<uint8_t>> ReadAll(const std::string& path) {
  const zlib_library::Zlib& zlib = zlib_library::Lib();
  if (!zlib.loaded) return std::nullopt;
  gzFile file = zlib.gzopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t buffer[8192];
  int n = 0;
  while ((n = zlib.gzread(file, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  const bool failed = n < 0;
  zlib.gzclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

// The low byte comes first, so 00 01 00 00 reads as 256. The caller must make sure that four bytes
// exist at this position. The cast on the last byte keeps its top bit out of an int's sign.
uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// PSF1: u16 code points per glyph; FFFE starts the glyph's sequences, FFFF ends the glyph.
bool ReadPsf1Table(const std::vector<uint8_t>& b, std::size_t at, int glyphs, Font& font) {
  for (int g = 0; g < glyphs; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at + 2 > b.size()) return false;
      const uint16_t u = static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
      at += 2;
      if (u == 0xFFFF) break;
      // Later values of this glyph are still read, to reach its end mark, but no longer stored.
      // For a code point listed twice, emplace keeps the first glyph.
      if (u == 0xFFFE) inSequence = true;
      else if (!inSequence) font.glyphOfChar.emplace(u, g);
    }
  }
  return true;
}

// Decodes one UTF-8 character at b[at]; nothing for a malformed one.
std::optional<char32_t> Utf8At(const std::vector<uint8_t>& b, std::size_t& at) {
  // The caller has checked that at is inside b. It moves on only when a whole character was
  // decoded.
  const uint8_t lead = b[at];
  int extra = 0;
  char32_t ch = 0;
  if (lead < 0x80) ch = lead;
  else if ((lead & 0xE0) == 0xC0) ch = lead & 0x1F, extra = 1;
  else if ((lead & 0xF0) == 0xE0) ch = lead & 0x0F, extra = 2;
  else if ((lead & 0xF8) == 0xF0) ch = lead & 0x07, extra = 3;
  else return std::nullopt;
  if (at + 1 + extra > b.size()) return std::nullopt;
  // Each further byte adds six bits: E2 96 88 starts as 2, becomes 0x96 and ends as 0x2588.
  for (int i = 1; i <= extra; ++i) {
    if ((b[at + i] & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (b[at + i] & 0x3F);
  }
  at += 1 + extra;
  return ch;
}

// PSF2: UTF-8 per glyph; FE starts the glyph's sequences, FF ends the glyph.
bool ReadPsf2Table(const std::vector<uint8_t>& b, std::size_t at, int glyphs, Font& font) {
  for (int g = 0; g < glyphs; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at >= b.size()) return false;
      // The two marks are tested before decoding because FE and FF never occur in UTF-8, and
      // Utf8At would refuse them as malformed.
      if (b[at] == 0xFF) {
        ++at;
        break;
      }
      if (b[at] == 0xFE) {
        inSequence = true;
        ++at;
        continue;
      }
      const auto ch = Utf8At(b, at);
      if (!ch) return false;
      // Characters inside a sequence are decoded too, since only that moves at forward.
      if (!inSequence) font.glyphOfChar.emplace(*ch, g);
    }
  }
  return true;
}

void IdentityTable(int glyphs, Font& font) {
  for (int g = 0; g < glyphs; ++g) font.glyphOfChar.emplace(static_cast<char32_t>(g), g);
}

}  // namespace

std::optional<int> Font::GlyphFor(char32_t ch) const {
  const auto it = glyphOfChar.find(ch);
  if (it == glyphOfChar.end()) return std::nullopt;
  return it->second;
}

// Anything outside the glyph or the font counts as blank. With 12 x 16 glyphs of 2 bytes per row,
// pixel (10, 3) of glyph 2 lies in the row at (2 * 16 + 3) * 2 = 70, byte 71, mask 0x20.
bool Font::Ink(int glyph, int x, int y) const {
  if (glyph < 0 || glyph >= GlyphCount() || x < 0 || x >= width || y < 0 || y >= height) return false;
  const std::size_t row = (static_cast<std::size_t>(glyph) * height + y) * bytesPerRow;
  return (bitmaps[row + x / 8] & (0x80 >> (x % 8))) != 0;
}

std::optional<Font> Load(const std::string& path) {
  const auto read = ReadAll(path);
  if (!read) return std::nullopt;
  const std::vector<uint8_t>& b = *read;
  Font font;
  std::size_t start = 0;
  int glyphs = 0;
  bool hasTable = false;
  bool psf2 = false;
  if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
    const uint8_t mode = b[2];
    glyphs = (mode & 0x01) ? 512 : 256;
    hasTable = (mode & 0x06) != 0;
    font.width = 8;
    font.height = b[3];
    font.bytesPerRow = 1;
    start = 4;
  } else if (b.size() >= 32 && b[0] == 0x72 && b[1] == 0xB5 && b[2] == 0x4A && b[3] == 0x86) {
    psf2 = true;
    // The bitmaps start where the header says, not at a fixed 32, so a longer header is skipped.
    start = Le32(b, 8);
    hasTable = (Le32(b, 12) & 1) != 0;
    glyphs = static_cast<int>(Le32(b, 16));
    const uint32_t charSize = Le32(b, 20);
    font.height = static_cast<int>(Le32(b, 24));
    font.width = static_cast<int>(Le32(b, 28));
    // Rows are padded to whole bytes: a width of 12 takes 2.
    font.bytesPerRow = (font.width + 7) / 8;
    // The stated glyph size must match the one derived from width and height: 12 x 24 needs 2 * 24
    // = 48 bytes.
    if (glyphs > 65536 || font.width > 64 || font.height > 64 ||
        charSize != static_cast<uint32_t>(font.bytesPerRow * font.height))
      return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (font.height <= 0 || font.width <= 0) return std::nullopt;
  const std::size_t size = static_cast<std::size_t>(glyphs) * font.height * font.bytesPerRow;
  // The order matters: with start known to be within the file, the unsigned subtraction cannot
  // wrap round.
  if (start > b.size() || b.size() - start < size) return std::nullopt;
  font.bitmaps.assign(b.begin() + static_cast<std::ptrdiff_t>(start),
                      b.begin() + static_cast<std::ptrdiff_t>(start + size));
  if (!hasTable) {
    IdentityTable(glyphs, font);
    return font;
  }
  // The table begins directly after the last bitmap and has one list per glyph, in glyph order.
  const bool ok = psf2 ? ReadPsf2Table(b, start + size, glyphs, font) : ReadPsf1Table(b, start + size, glyphs, font);
  if (!ok) return std::nullopt;
  return font;
}

}  // namespace psf_font
