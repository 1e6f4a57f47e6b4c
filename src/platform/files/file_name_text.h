// SPDX-License-Identifier: MIT
// File names between the disk and the screen. On disk a name is a byte
// string, normally UTF-8; the screen and the keyboard speak code page 437.
// These two conversions are the only place where one becomes the other:
// every name shown on the screen goes through Shown, every name typed for a
// new file through FromTyped. Names are never converted back for opening:
// the program opens a file by the bytes it found on disk.
#pragma once
#include <string>
#include <string_view>

namespace file_name_text {

// The screen bytes for a name: a valid UTF-8 name whose every character has
// a code page 437 glyph becomes those glyphs, one byte per character (ASCII,
// control characters included, stays as it is). Any other name, such as one
// made of code page 437 bytes by an older version, is shown byte for byte.
// Show the result with console::WriteGlyphs, so that no byte acts as a control.
std::string Shown(std::string_view name);

// The name to create for a typed code page 437 text: ASCII bytes stay as they
// are, bytes 80h..FFh become the UTF-8 form of their glyphs. Shown gives the
// typed text back.
std::string FromTyped(std::string_view typed);

}  // namespace file_name_text
