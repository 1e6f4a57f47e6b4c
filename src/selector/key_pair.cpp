// SPDX-License-Identifier: MIT
#include "selector/key_pair.h"

// Waits for one character, then takes a second only if one is already waiting, so second stays 0
// otherwise.
void ReadKeyPair(uint8_t& first, uint8_t& second) {
  second = 0;
  keyboard::WaitForKey();
  first = keyboard::ReadDeviceChar();
  if (keyboard::KeyPressed()) second = keyboard::ReadDeviceChar();
}

bool ReadKeyPairOrMouse(uint8_t& first, uint8_t& second, keyboard::MouseEvent& mouse) {
  keyboard::WaitForInput();
  // A mouse event leaves first and second untouched.
  if (keyboard::MouseWaiting()) {
    mouse = keyboard::ReadInput().mouse;
    return true;
  }
  ReadKeyPair(first, second);
  return false;
}
