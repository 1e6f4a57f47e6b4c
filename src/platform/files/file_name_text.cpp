// SPDX-License-Identifier: MIT
// The glyphs of bytes 1..31 and 127 count as well: a name holding U+263A
// shows as byte 1, whose glyph it is. Typed text never holds those bytes
// (the line input takes no control keys), so FromTyped leaves them alone.
#include "platform/files/file_name_text.h"

#include <optional>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace file_name_text {

std::string Shown(std::string_view name) {
  std::string shown;
  for (std::size_t at = 0; at < name.size();) {
    const std::optional<char32_t> ch = utf8::Decode(name, at);
    if (!ch) return std::string(name);
    const std::optional<uint8_t> byte = *ch < 0x80 ? static_cast<uint8_t>(*ch) : cp437::ByteOfGlyph(*ch);
    if (!byte) return std::string(name);
    shown += static_cast<char>(*byte);
  }
  return shown;
}

std::string FromTyped(std::string_view typed) { return cp437::ToUtf8(typed); }

}  // namespace file_name_text
