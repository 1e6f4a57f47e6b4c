// SPDX-License-Identifier: MIT
// The keys terminals send as CSI and SS3 sequences (xterm's, rxvt's, the
// Linux console's, kitty's) and the codes the PC's BIOS gives them.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/pc/keyboard.h"
#include "platform/terminal/key_sequences.h"

namespace key_codes {

// The PC key a whole sequence stands for (CSI, SS3 or Esc with one
// character); nullopt for one to ignore.
std::optional<keyboard::PcKey> DecodeSequence(std::string_view sequence);
// The event of a key in the kitty or the modifyOtherKeys form; nullopt for
// any other sequence, and for a key that is released or that the PC lacks.
std::optional<key_sequences::Event> DecodeModifiedKey(std::string_view sequence);
// What the keypad in application mode types with ESC O and this final byte.
std::optional<keyboard::PcKey> KeypadKey(char final);

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// A sequence's parameters (digits and ';') as numbers; a field left empty is 1.
std::vector<int> Numbers(std::string_view params);

}  // namespace key_codes
