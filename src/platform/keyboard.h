// SPDX-License-Identifier: MIT
// The BIOS keyboard buffer and the two ways the program reads it: the
// console's read-key (an extended key is 0, then its scan code) and the
// keyboard character device (an extended key is 27, then its scan code).
#pragma once
#include <cstdint>

namespace keyboard {

// One keystroke as the BIOS keeps it: ascii 0 marks an extended key.
struct PcKey {
  uint8_t ascii;
  uint8_t scan;
  bool operator==(const PcKey&) const = default;
};

constexpr PcKey Extended(uint8_t scan) { return {0, scan}; }
constexpr PcKey Plain(uint8_t ch) { return {ch, 0}; }

namespace scan {
constexpr uint8_t Up = 72, Down = 80, Left = 75, Right = 77, Home = 71, End = 79, PgUp = 73,
                  PgDn = 81, Ins = 82, Del = 83, F1 = 59, F2 = 60, F10 = 68;
}

// Called by the backend when a key arrives.
void Push(PcKey key);

// A key (or the second half of an extended key) is waiting. Does not block.
bool KeyPressed();
// Blocks until KeyPressed() would be true; before it blocks, the written
// record files are synced (dosfile::SyncWrittenFiles).
void WaitForKey();
// Console read-key without echo: an extended key gives 0, its scan code waits for the next read.
uint8_t ReadKey();
// Keyboard character device: an extended key gives 27, its scan code waits for the next read.
uint8_t ReadDeviceChar();

void Reset();

}  // namespace keyboard
