// SPDX-License-Identifier: MIT
// The pieces of the shell commands' JSON documents: strings always valid
// UTF-8 and escaped per RFC 8259, so that any JSON reader takes them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "system/card_ranges.h"
#include "system/spare_list.h"

namespace json {

// A set's own text, typed in code page 437, as a JSON string: bytes 80h..FFh
// become their glyphs, control bytes stay controls (escaped).
std::string TextString(std::string_view cp437Text);

// A file name as a JSON string: its UTF-8 as it is; a byte that is not part
// of valid UTF-8 (a name from an older version) becomes its code page 437
// glyph, as the screens show it.
std::string NameString(std::string_view bytes);

// [[first, last], ...]
std::string Ranges(const std::vector<CardRange>& ranges);

// [{"card": 17, "copies": 1}, ...]
std::string Spares(const std::vector<CardCopies>& spares);

}  // namespace json
