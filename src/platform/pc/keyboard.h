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

// A mouse report in screen cells: a second way to do what keys do. Keys
// keep their meaning; only the readers that know the mouse ever see one.
struct MouseEvent {
  int row = 0, column = 0;  // screen cells, from 1
  int button = 0;           // 0 left, 1 middle, 2 right, 64 wheel up, 65 wheel down
  bool press = true;        // false: the button's release
  bool operator==(const MouseEvent&) const = default;
};
constexpr int kLeftButton = 0, kWheelUp = 64, kWheelDown = 65;

// The next thing typed or clicked.
struct Input {
  bool isMouse = false;
  uint8_t key = 0;  // as ReadKey gives it: an extended key is 0, its scan code the next read
  MouseEvent mouse;
};

// What a left click counts as where "a key" is all that is asked for.
constexpr uint8_t kClickKey = ' ';

// Called by the backend when a key arrives. A soft line end is an Enter
// that ends only a line already typed: the empty line of a paste, which is
// no line at all; every other reader takes it as Enter.
void Push(PcKey key);
void PushSoftLineEnd();
void PushMouse(const MouseEvent& event);

// A key (or the second half of an extended key) is waiting. Does not block.
bool KeyPressed();
// Blocks until KeyPressed() would be true, calling the before-waiting hook
// first.
void WaitForKey();
// Console read-key without echo: an extended key gives 0, its scan code waits for the next read.
uint8_t ReadKey();
// Keyboard character device: an extended key gives 27, its scan code waits for the next read.
uint8_t ReadDeviceChar();
// The readers above pass over mouse events: a click has no place in a typed
// line or in a one-key question.

// Blocks until a key or a mouse event is there (with the same hook first).
void WaitForInput();
// The next key (as ReadKey) or mouse event.
Input ReadInput();
// The next thing to read is a mouse event. Does not block.
bool MouseWaiting();
// ReadKey for the prompts that want any key: a left click is one too (kClickKey).
uint8_t ReadKeyOrClick();
// The key read last was a soft line end.
bool SoftLineEndRead();

// What is done once before the program waits for input that is not there
// yet; typedAhead: keys or clicks are waiting on the terminal already, so
// the wait will not block. The services install it; Reset removes it.
using BeforeWaiting = void (*)(bool typedAhead);
void DoBeforeWaiting(BeforeWaiting hook);

void Reset();

}  // namespace keyboard
