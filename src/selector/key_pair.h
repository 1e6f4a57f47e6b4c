// SPDX-License-Identifier: MIT
// A key read as two characters from the keyboard device: an extended key is
// (27, its code), Esc alone (27, 0), Enter (13, 0). An ordinary key typed
// ahead right after another becomes the second character of the first's pair.
#pragma once
#include <cstdint>

#include "platform/pc/keyboard.h"

void ReadKeyPair(uint8_t& first, uint8_t& second);
// The same, or a mouse event when that comes first: true then, with the event.
bool ReadKeyPairOrMouse(uint8_t& first, uint8_t& second, keyboard::MouseEvent& mouse);
