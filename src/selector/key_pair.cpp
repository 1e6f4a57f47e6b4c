#include "selector/key_pair.h"

#include "platform/keyboard.h"

void ReadKeyPair(uint8_t& first, uint8_t& second) {
  second = 0;
  keyboard::WaitForKey();
  first = keyboard::ReadDeviceChar();
  if (keyboard::KeyPressed()) second = keyboard::ReadDeviceChar();
}
