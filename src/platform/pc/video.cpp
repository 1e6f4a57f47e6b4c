// SPDX-License-Identifier: MIT
#include "platform/pc/video.h"

#include <array>

namespace video {
namespace {

// Keeps the text adapter's state in plain memory. Reset chooses colour or monochrome and blanks
// both buffers; after that Memory maps the current mode's segment to `shown` and every other
// segment to `absent`, so writes to the wrong adapter land harmlessly out of sight.
struct VideoState {
  bool monochrome = false;
  uint16_t cursorShape = kColourCursor;
  std::array<uint8_t, kTextMemorySize> shown{};
  std::array<uint8_t, kTextMemorySize> absent{};
};

VideoState state;

void Blank(std::array<uint8_t, kTextMemorySize>& memory) {
  // Also zeroes the 96 bytes after the cells, which the loop does not reach.
  memory.fill(0);
  for (int i = 0; i < 80 * 25; ++i) {
    memory[i * 2] = ' ';
    memory[i * 2 + 1] = 0x07;
  }
}

}  // namespace

ModeInfo GetMode() { return {static_cast<uint8_t>(state.monochrome ? 7 : 3), 80}; }

uint8_t EquipmentByte() {
  // Bits 4-5: 10b for an 80x25 colour display, 11b for monochrome; bit 0 a disk drive.
  return static_cast<uint8_t>(state.monochrome ? 0x31 : 0x21);
}

uint16_t CursorShape() { return state.cursorShape; }

void SetCursorType(uint16_t shape) { state.cursorShape = shape; }

// The first scan line is the high byte, so its bit 5 is 0x2000 here: 0x2607 is hidden, 0x0607
// visible.
bool CursorVisible() { return (state.cursorShape & 0x2000) == 0; }

uint8_t* Memory(uint16_t segment) {
  const uint16_t live = state.monochrome ? kMonoSegment : kColourSegment;
  return segment == live ? state.shown.data() : state.absent.data();
}

const uint8_t* ShownMemory() { return state.shown.data(); }

void Reset(bool monochrome) {
  state.monochrome = monochrome;
  state.cursorShape = monochrome ? kMonoCursor : kColourCursor;
  Blank(state.shown);
  Blank(state.absent);
}

bool Monochrome() { return state.monochrome; }

}  // namespace video
