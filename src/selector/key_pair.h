// A key read as two characters from the keyboard device: an extended key is
// (27, its code), Esc alone (27, 0), Enter (13, 0). An ordinary key typed
// ahead right after another becomes the second character of the first's pair.
#pragma once
#include <cstdint>

void ReadKeyPair(uint8_t& first, uint8_t& second);
