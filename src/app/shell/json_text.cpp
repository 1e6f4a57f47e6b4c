// SPDX-License-Identifier: MIT
#include "app/shell/json_text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/cp437.h"
#include "platform/printable.h"
#include "platform/utf8.h"

namespace json {

namespace {

// Builds JSON fragments by appending to a string that starts with its opening quote or bracket.
// Both string functions turn their bytes into code points and pass each one through
// AppendCodePoint, the one place where escaping is decided; they differ in how they read bytes
// from 80h up. The list functions write numbers only and need no escaping.
void AppendCodePoint(std::string& out, char32_t ch) {
  switch (ch) {
    case U'"':
      out += "\\\"";
      return;
    case U'\\':
      out += "\\\\";
      return;
    case U'\n':
      out += "\\n";
      return;
    case U'\r':
      out += "\\r";
      return;
    case U'\t':
      out += "\\t";
      return;
    default:
      break;
  }
  // C1 controls too (a raw U+009B is a CSI to some terminals), and what
  // printable escapes as unseen.
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || printable::IsUnseenFormat(ch)) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(ch));
    out += escape;
    return;
  }
  out += utf8::Encode(ch);
}

}  // namespace

std::string TextString(std::string_view cp437Text) {
  std::string out = "\"";
  for (const char c : cp437Text) {
    const auto byte = static_cast<uint8_t>(c);
    // Bytes below 80h keep their value, so 0Ah reaches the escapes as a line feed; 82h becomes é.
    AppendCodePoint(out, byte < 0x80 ? static_cast<char32_t>(byte) : cp437::ToUnicode(byte));
  }
  return out + "\"";
}

std::string NameString(std::string_view bytes) {
  std::string out = "\"";
  for (std::size_t at = 0; at < bytes.size();) {
    // A successful Decode has already moved at past the character, so only the fallback below
    // advances it.
    if (const std::optional<char32_t> ch = utf8::Decode(bytes, at)) {
      AppendCodePoint(out, *ch);
      continue;
    }
    // Just one byte is replaced before decoding is tried again: 82h 41h gives é and then A.
    AppendCodePoint(out, cp437::ToUnicode(static_cast<uint8_t>(bytes[at])));
    ++at;
  }
  return out + "\"";
}

std::string Ranges(const std::vector<CardRange>& ranges) {
  std::string out = "[";
  for (const CardRange& range : ranges) {
    // The opening bracket is one character, so a longer string already holds an element and needs
    // a comma. Ranges 2-4 and 7-7 give [[2, 4], [7, 7]], and no ranges give [].
    if (out.size() > 1) out += ", ";
    out.append("[").append(std::to_string(range.first)).append(", ").append(std::to_string(range.last)).append("]");
  }
  return out + "]";
}

std::string Spares(const std::vector<CardCopies>& spares) {
  std::string out = "[";
  for (const CardCopies& spare : spares) {
    // The same length test as in Ranges, so an empty list gives [].
    if (out.size() > 1) out += ", ";
    out += "{\"card\": " + std::to_string(spare.card) + ", \"copies\": " + std::to_string(spare.copies) + "}";
  }
  return out + "]";
}

}  // namespace json
