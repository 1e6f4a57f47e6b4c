// SPDX-License-Identifier: MIT
// Entries are read line by line; the vertex count says how many more
// characters an entry needs, so a wrapped entry is joined before parsing.
#include "platform/pictures/hershey_font.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace hershey_font {
namespace {

// Reads a vector font into glyphs and answers lookups on them. Load joins the lines of an entry,
// ParseEntry splits the joined text into bounds and strokes, and the glyph is appended, so its
// position in the file alone decides its character. One malformed entry fails the whole load.
constexpr int kOrigin = 'R';

// A field of blanks alone gives false, so a missing count is rejected instead of being read as 0.
bool AllDigitsOrBlanks(const std::string& s) {
  bool digit = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != ' ') return false;
  }
  return digit;
}

// One entry, its continuation lines already joined; nothing when malformed.
std::optional<Glyph> ParseEntry(const std::string& entry) {
  if (entry.size() < 10 || !AllDigitsOrBlanks(entry.substr(5, 3))) return std::nullopt;
  const int vertices = std::atoi(entry.substr(5, 3).c_str());
  // The count includes the bounds pair: a count of 3 needs 8 + 2 * 3 = 14 characters.
  if (vertices < 1 || entry.size() < static_cast<std::size_t>(8 + 2 * vertices)) return std::nullopt;
  Glyph glyph;
  glyph.left = entry[8] - kOrigin;
  glyph.right = entry[9] - kOrigin;
  std::vector<Point> stroke;
  for (int i = 1; i < vertices; ++i) {
    const char cx = entry[8 + 2 * i];
    const char cy = entry[9 + 2 * i];
    // This must be tested before the conversion below, which would turn the pen lift into the
    // point (-50, 0).
    if (cx == ' ' && cy == 'R') {
      if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
      stroke.clear();
      continue;
    }
    stroke.push_back({cx - kOrigin, cy - kOrigin});
  }
  if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
  return glyph;
}

}  // namespace

const Glyph* Font::For(char ch) const {
  // The cast keeps bytes above 127 from becoming negative; 'A' gives 65 - 32 = 33.
  const int index = static_cast<unsigned char>(ch) - 32;
  if (index < 0 || index >= static_cast<int>(glyphs.size())) return nullptr;
  return &glyphs[static_cast<std::size_t>(index)];
}

int Font::CapitalTop() const {
  int top = 0;
  bool any = false;
  for (char c = 'A'; c <= 'Z'; ++c) {
    const Glyph* g = For(c);
    if (g == nullptr) continue;
    for (const auto& stroke : g->strokes)
      for (const Point& p : stroke) {
        // The first point replaces the initial 0, which would otherwise win over capitals lying
        // wholly at positive y.
        top = any ? std::min(top, p.y) : p.y;
        any = true;
      }
  }
  return top;
}

std::optional<Font> Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  Font font;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.size() < 8 || !AllDigitsOrBlanks(line.substr(5, 3))) return std::nullopt;
    const std::size_t wanted = 8 + 2 * static_cast<std::size_t>(std::atoi(line.substr(5, 3).c_str()));
    std::string entry = line;
    // If the file ends first, the entry stays short and ParseEntry rejects it.
    while (entry.size() < wanted && std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      entry += line;
    }
    auto glyph = ParseEntry(entry);
    if (!glyph) return std::nullopt;
    font.glyphs.push_back(std::move(*glyph));
  }
  if (font.glyphs.empty()) return std::nullopt;
  return font;
}

}  // namespace hershey_font
