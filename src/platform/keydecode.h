// Terminal keys to PC keystrokes, by table. The terminal backend hands over
// what the terminal library read: a character, or a named function key
// (ncurses' own key names such as "KEY_UP", "KEY_F(1)", "kLFT5").
#pragma once
#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace keydecode {

// A named function key of the terminal.
std::optional<keyboard::PcKey> FromKeyName(std::string_view name);
// A typed character (Unicode); Enter, Backspace and control keys included.
std::optional<keyboard::PcKey> FromChar(char32_t ch);
// A character that came right after Esc: Alt plus that key.
std::optional<keyboard::PcKey> FromAltChar(char32_t ch);

}  // namespace keydecode
