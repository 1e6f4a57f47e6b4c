// SPDX-License-Identifier: MIT
// Pictures that the tests of the picture's terminal forms share.
#pragma once
#include <cstdint>

#include "platform/picture.h"

namespace picture_fixtures {

// A fixed picture with something for every kind of cell: noise of several
// densities (many different symbols), thin lines at odd slopes, and filled
// shapes whose edges fall inside cells.
inline picture::Picture Fixture() {
  picture::Picture picture;
  uint32_t seed = 12345;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < picture::Picture::kWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      const uint32_t density = 1 + static_cast<uint32_t>(x / 80);  // 1..8 eighths
      if ((seed >> 16) % 8 < density) picture.Set(x, y);
    }
  for (int x = 0; x < picture::Picture::kWidth; ++x) {
    picture.Set(x, 64 + x * 63 / (picture::Picture::kWidth - 1));
    picture.Set(x, 127 - (x * 3) % 64);
  }
  for (int y = 132; y < 196; ++y)
    for (int x = 0; x < picture::Picture::kWidth; ++x) {
      const int dx = x - 160, dy = y - 164;
      const bool ellipse = dx * dx + 16 * dy * dy < 120 * 120;
      const bool box = x >= 333 && x < 587 && y >= 137 && y < 190 && !(x >= 349 && x < 571 && y >= 149 && y < 179);
      if (ellipse || box) picture.Set(x, y);
    }
  return picture;
}

inline picture::Picture FullInk() {
  picture::Picture picture;
  picture.Fill();
  return picture;
}

}  // namespace picture_fixtures
