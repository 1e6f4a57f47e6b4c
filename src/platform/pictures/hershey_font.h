// SPDX-License-Identifier: MIT
// A Hershey vector font in the .jhf text format: one glyph per entry for the
// characters 32, 33, ... in order. Each entry holds a 5-column number, a
// 3-column vertex count (the bounds pair included), the left and right bounds
// and the stroke vertices, all as characters offset from 'R'; " R" lifts the
// pen. An entry longer than a line continues on the next lines. y grows
// downward; x is measured from the glyph's centre.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace hershey_font {

struct Point {
  int x;
  int y;
};

struct Glyph {
  int left = 0;
  int right = 0;                             // advance = right - left
  std::vector<std::vector<Point>> strokes;  // each a pen-down polyline
};

struct Font {
  std::vector<Glyph> glyphs;  // glyphs[i] draws character 32 + i

  const Glyph* For(char ch) const;
  // The smallest y of the capitals A..Z: the top line of a text.
  int CapitalTop() const;
};

// Nothing when the file is missing or an entry is malformed.
std::optional<Font> Load(const std::string& path);

}  // namespace hershey_font
