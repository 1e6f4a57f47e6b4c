// SPDX-License-Identifier: MIT
// Terminal keys to PC keystrokes, by table: the keys a terminal's terminfo
// entry names (by capability name, "kcuu1", "kf1" ...), typed characters,
// and a character that came right after Esc, which is Alt with that key.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/pc/keyboard.h"

namespace key_names {

// A key named by its terminfo capability.
std::optional<keyboard::PcKey> FromCapability(std::string_view name);
// Every capability FromCapability knows, for the backend to look up.
std::vector<std::string_view> CapabilityNames();
// A typed character (Unicode); Enter, Backspace and control keys included.
std::optional<keyboard::PcKey> FromChar(char32_t ch);
// A character that came right after Esc: Alt plus that key, where the PC has a code for it.
std::optional<keyboard::PcKey> FromAltChar(char32_t ch);

}  // namespace key_names
