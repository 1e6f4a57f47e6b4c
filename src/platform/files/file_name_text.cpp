// SPDX-License-Identifier: MIT
// The glyphs of bytes 1..31 and 127 count as well: a name holding U+263A
// shows as byte 1, whose glyph it is. Typed text never holds those bytes
// (the line input takes no control keys), so FromTyped leaves them alone.
#include "platform/files/file_name_text.h"

#include <optional>
#include <unordered_map>

#include "platform/cp437.h"
#include "platform/terminal/screendump.h"
#include "platform/utf8.h"

namespace filename {
namespace {

std::optional<char> GlyphByte(char32_t ch) {
  if (ch < 0x80) return static_cast<char>(ch);
  static const std::unordered_map<char32_t, char> bytes = [] {
    std::unordered_map<char32_t, char> map;
    for (int b = 1; b < 256; ++b) {
      const char32_t glyph = cp437::ToUnicode(static_cast<uint8_t>(b));
      if (glyph >= 0x80) map.emplace(glyph, static_cast<char>(b));
    }
    return map;
  }();
  const auto it = bytes.find(ch);
  if (it == bytes.end()) return std::nullopt;
  return it->second;
}

}  // namespace

std::string Shown(std::string_view name) {
  std::string shown;
  for (std::size_t at = 0; at < name.size();) {
    const std::optional<char32_t> ch = utf8::Decode(name, at);
    const std::optional<char> byte = ch ? GlyphByte(*ch) : std::nullopt;
    if (!byte) return std::string(name);
    shown += *byte;
  }
  return shown;
}

std::string FromTyped(std::string_view typed) {
  std::string name;
  for (const char ch : typed) {
    const auto byte = static_cast<uint8_t>(ch);
    name += byte < 0x80 ? std::string(1, ch) : screendump::Utf8(cp437::ToUnicode(byte));
  }
  return name;
}

}  // namespace filename
