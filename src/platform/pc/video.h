// SPDX-License-Identifier: MIT
// The PC's video state as the program expects it: the text memory of the
// adapter, the BIOS video mode, the equipment byte and the cursor shape word.
// Upper layers reach cells only through the window toolkit's cell layer, the
// console and Memory() for the file selector's direct cell access.
#pragma once
#include <cstdint>

namespace video {

constexpr uint16_t kColourSegment = 0xB800;
constexpr uint16_t kMonoSegment = 0xB000;
// The 80x25 cells (4000 bytes) and the 96 bytes after them.
constexpr int kTextMemorySize = 4096;
constexpr uint16_t kColourCursor = 0x0607;
constexpr uint16_t kMonoCursor = 0x0B0C;

struct ModeInfo {
  uint8_t mode;     // 3 colour text, 7 monochrome text
  uint8_t columns;  // text columns of the mode
};

// BIOS video service 0Fh.
ModeInfo GetMode();
// The BIOS equipment byte at 0040:0010; bits 4 and 5 both set for a monochrome display.
uint8_t EquipmentByte();
// The BIOS cursor shape word at 0040:0060: high byte first scan line, low byte last.
uint16_t CursorShape();
// BIOS video service 01h. A first scan line with bit 5 set hides the cursor.
void SetCursorType(uint16_t shape);
bool CursorVisible();

// The 4096 bytes of text memory at a segment. Only the adapter of the current
// mode is shown; the other segment is memory with no display behind it.
uint8_t* Memory(uint16_t segment);
// The memory that is shown on the terminal.
const uint8_t* ShownMemory();

// Power-on state: blank screen (spaces, attribute 07h) and the standard cursor.
void Reset(bool monochrome);
bool Monochrome();

}  // namespace video
