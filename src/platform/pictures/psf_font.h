// SPDX-License-Identifier: MIT
// A Linux console font (PSF1 or PSF2, plain or gzip-compressed), read whole.
// Glyphs are found by Unicode through the font's own Unicode table; a font
// without one is taken to be in code page order 0..N-1 of Unicode itself.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace psf_font {

struct Font {
  int width = 0;
  int height = 0;
  int bytesPerRow = 0;
  std::vector<uint8_t> bitmaps;         // glyph after glyph, rows top first, high bit leftmost
  std::map<char32_t, int> glyphOfChar;  // Unicode -> glyph index

  int GlyphCount() const { return height == 0 ? 0 : static_cast<int>(bitmaps.size()) / (height * bytesPerRow); }
  // The glyph that shows ch, if the font has one.
  std::optional<int> GlyphFor(char32_t ch) const;
  // Whether pixel (x, y) of the glyph is ink; x from the left, y from the top.
  bool Ink(int glyph, int x, int y) const;
};

// Nothing when the file is missing, is not a PSF font or is cut short.
std::optional<Font> Load(const std::string& path);

}  // namespace psf_font
