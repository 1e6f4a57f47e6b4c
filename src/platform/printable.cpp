// SPDX-License-Identifier: MIT
#include "platform/printable.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/utf8.h"

namespace printable {
namespace {

// Rewrites text so that control bytes, unseen characters and invalid UTF-8 come out as visible
// escapes. A first pass decodes the text into pieces, each already in its written form. A second
// pass joins them and doubles a backslash where the next piece would make it read as an escape.
std::string Hex(uint8_t byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  return std::string("\\x") + kDigits[byte >> 4] + kDigits[byte & 0x0F];
}

std::string ControlEscape(uint8_t byte) {
  switch (byte) {
    case 0x07: return "\\a";
    case 0x08: return "\\b";
    case 0x09: return "\\t";
    case 0x0A: return "\\n";
    case 0x0D: return "\\r";
    // Three octal digits are the most such an escape takes, so a digit after it stays separate.
    case 0x1B: return "\\033";
    default: return Hex(byte);
  }
}

bool StartsAnEscape(char ch) {
  return ch == '\\' || ch == 'a' || ch == 'b' || ch == 't' || ch == 'n' || ch == 'r' || ch == 'x' ||
         (ch >= '0' && ch <= '7');
}

}  // namespace

bool IsUnseenFormat(char32_t ch) {
  return ch == 0x061C || ch == 0x180E || (ch >= 0x200B && ch <= 0x200F) || (ch >= 0x2028 && ch <= 0x202E) ||
         (ch >= 0x2060 && ch <= 0x206F) || ch == 0xFEFF || (ch >= 0xFFF9 && ch <= 0xFFFB);
}

std::string Escaped(std::string_view text) {
  // Each character or stray byte of the text as it will be written; a
  // literal backslash is decided once the piece after it is known.
  struct Piece {
    std::string out;
    bool backslash = false;
  };
  std::vector<Piece> pieces;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const std::optional<char32_t> ch = utf8::Decode(text, at);
    if (!ch) {
      pieces.push_back({Hex(static_cast<uint8_t>(text[at++]))});
    } else if (*ch < 0x20 || *ch == 0x7F) {
      pieces.push_back({ControlEscape(static_cast<uint8_t>(*ch))});
    } else if ((*ch >= 0x80 && *ch < 0xA0) || IsUnseenFormat(*ch)) {
      std::string out;
      // Escapes the encoded bytes, not the code point: U+200B becomes \xe2\x80\x8b.
      for (std::size_t i = start; i < at; ++i) out += Hex(static_cast<uint8_t>(text[i]));
      pieces.push_back({out});
    } else {
      pieces.push_back({std::string(text.substr(start, at - start)), *ch == '\\'});
    }
  }
  std::string escaped;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Looks at the next piece as written, so a backslash before a raw newline is doubled too, as
    // that piece starts with one. A backslash at the end stays single.
    if (pieces[i].backslash && i + 1 < pieces.size() && StartsAnEscape(pieces[i + 1].out[0])) escaped += '\\';
    escaped += pieces[i].out;
  }
  return escaped;
}

}  // namespace printable
