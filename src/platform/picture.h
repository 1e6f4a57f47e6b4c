// SPDX-License-Identifier: MIT
// The graphics screen: the CGA high-resolution mode's 640 x 200 pixels, one
// bit each (0 black, 1 white). Pixels outside the picture read as 0 and are
// never written, so drawing clips at the border.
#pragma once
#include <cstdint>
#include <vector>

namespace picture {

struct Picture {
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 200;

  bool At(int x, int y) const { return Inside(x, y) && pixels[Index(x, y)] != 0; }
  void Set(int x, int y) {
    if (Inside(x, y)) pixels[Index(x, y)] = 1;
  }
  void Clear() { pixels.assign(kWidth * kHeight, 0); }

  std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight, 0);

 private:
  static bool Inside(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
  static int Index(int x, int y) { return y * kWidth + x; }
};

}  // namespace picture
