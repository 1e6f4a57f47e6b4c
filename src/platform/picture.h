// SPDX-License-Identifier: MIT
// The graphics screen: the CGA high-resolution mode's 640 x 200 pixels, one
// bit each (0 black, 1 white). Pixels outside the picture read as 0 and are
// never written, so drawing clips at the border. The pixels take memory only
// once drawn on: a run that never shows the title (a shell command) pays
// nothing for it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace picture {

struct Picture {
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 200;
  static constexpr std::size_t kPixels = std::size_t{kWidth} * kHeight;

  bool At(int x, int y) const { return Inside(x, y) && Lit(static_cast<std::size_t>(Index(x, y))); }
  // Pixel i in row order, 0 to kPixels - 1.
  bool Lit(std::size_t i) const { return !pixels.empty() && pixels[i] != 0; }
  void Set(int x, int y) {
    if (!Inside(x, y)) return;
    if (pixels.empty()) Clear();
    pixels[Index(x, y)] = 1;
  }
  void Clear() { pixels.assign(kPixels, 0); }
  void Fill() { pixels.assign(kPixels, 1); }

  // Empty (all black) or kPixels bytes.
  std::vector<uint8_t> pixels;

 private:
  static bool Inside(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
  static int Index(int x, int y) { return y * kWidth + x; }
};

}  // namespace picture
