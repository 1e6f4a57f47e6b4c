// SPDX-License-Identifier: MIT
// The picture as terminal cells: which symbols, where, and which pixel
// images for which environments.
#include "platform/picture_cells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "golden.h"
#include "platform/screendump.h"

namespace {

using graphics::Picture;

// A fixed picture with something for every kind of cell: noise of several
// densities (many different symbols), thin lines at odd slopes, and filled
// shapes whose edges fall inside cells.
Picture Fixture() {
  Picture picture;
  uint32_t seed = 12345;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < Picture::kWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      const uint32_t density = 1 + static_cast<uint32_t>(x / 80);  // 1..8 eighths
      if ((seed >> 16) % 8 < density) picture.Set(x, y);
    }
  for (int x = 0; x < Picture::kWidth; ++x) {
    picture.Set(x, 64 + x * 63 / (Picture::kWidth - 1));
    picture.Set(x, 127 - (x * 3) % 64);
  }
  for (int y = 132; y < 196; ++y)
    for (int x = 0; x < Picture::kWidth; ++x) {
      const int dx = x - 160, dy = y - 164;
      const bool ellipse = dx * dx + 16 * dy * dy < 120 * 120;
      const bool box = x >= 333 && x < 587 && y >= 137 && y < 190 && !(x >= 349 && x < 571 && y >= 149 && y < 179);
      if (ellipse || box) picture.Set(x, y);
    }
  return picture;
}

std::string Text(const picture_cells::Symbols& symbols, int columns) {
  std::string text;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    text += screendump::Utf8(symbols[i]);
    if ((i + 1) % static_cast<std::size_t>(columns) == 0) text += '\n';
  }
  return text;
}

// Eighty by twenty-five cells of eight by eight pixels: the symbols this
// picture has always had, kept as they were.
TEST(PictureSymbols, FullScreenSextantsKeepTheirGolden) {
  ExpectGolden("picture_sextants", Text(picture_cells::ToSymbols(Fixture()), picture_cells::kColumns));
}

}  // namespace
