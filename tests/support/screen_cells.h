// SPDX-License-Identifier: MIT
// Whole-screen snapshots and a background in which every cell differs from
// its neighbours, so that a cell written or restored in the wrong place shows.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "platform/pc/video.h"

using Screen = std::array<uint8_t, 4000>;

inline Screen Snapshot() {
  Screen s;
  std::memcpy(s.data(), video::ShownMemory(), s.size());
  return s;
}

inline uint8_t PatternChar(int row, int column) { return static_cast<uint8_t>(33 + (row * 7 + column * 13) % 200); }
inline uint8_t PatternAttr(int row, int column) { return static_cast<uint8_t>((row * 31 + column * 5) % 256); }

// Writes the pattern straight into text memory, bypassing the layers under test.
inline void FillPattern() {
  uint8_t* memory = video::Memory(video::Monochrome() ? video::kMonoSegment : video::kColourSegment);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      memory[((r - 1) * 80 + c - 1) * 2] = PatternChar(r, c);
      memory[((r - 1) * 80 + c - 1) * 2 + 1] = PatternAttr(r, c);
    }
  }
}

inline uint8_t CharIn(const Screen& s, int row, int column) { return s[((row - 1) * 80 + column - 1) * 2]; }
inline uint8_t AttrIn(const Screen& s, int row, int column) { return s[((row - 1) * 80 + column - 1) * 2 + 1]; }

// The first cell, in screen order, where the two screens differ and that
// `ignore` does not exempt; empty when there is none.
inline std::string FirstDifference(const Screen& before, const Screen& after,
                                   const std::function<bool(int, int)>& ignore = {}) {
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (ignore && ignore(r, c)) continue;
      if (CharIn(before, r, c) != CharIn(after, r, c) || AttrIn(before, r, c) != AttrIn(after, r, c)) {
        return "row " + std::to_string(r) + " column " + std::to_string(c);
      }
    }
  }
  return {};
}

struct Area {
  int row, column, rows, columns;
  bool Contains(int r, int c) const { return r >= row && r < row + rows && c >= column && c < column + columns; }
};
