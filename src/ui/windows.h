// SPDX-License-Identifier: MIT
// The window stack: at most 30 windows, each keeping the cells it (and its
// shadow) covers, so that closing it puts the screen back exactly. Opening a
// window makes its interior (the whole window without a frame) the console
// window; closing one makes the window below it the console window again.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "ui/frame.h"

// OpenWindow's shadow: solid black, the window moved down a row and two
// columns to one side; any other value is none.
constexpr int kNoShadow = 0;
constexpr int kShadowLeft = 1;
constexpr int kShadowRight = 2;
// OpenWindow's growth: drawn at once, or in passes out of its centre.
constexpr int kOpenAtOnce = 0;
constexpr int kGrowFromCentre = 1;

struct WindowRec {
  int16_t Row;
  int16_t Height;
  int16_t Column;
  int16_t Width;
  int16_t Attr;
  int16_t Frame;   // a frame style of ui/frame.h
  int16_t Shadow;  // kShadowLeft, kShadowRight, any other none
  int16_t Explode; // kGrowFromCentre grows out of its centre
};

struct WindowSlot {
  WindowRec Rec;
  uint8_t* Image;  // heap block of the saved cells, owned from OpenWindow to CloseWindow
};

constexpr int kMaxWindows = 30;

extern uint8_t WindowDepth;
// Slots 1..30; the top window is in slot WindowDepth.
extern std::array<WindowSlot, kMaxWindows + 1> WindowSlots;

void OpenWindow(int row, int column, int height, int width, int attr, int frame, int shadow, int explode);
void CloseWindow();

// The rectangle of cells that a window and its shadow cover.
struct SavedRect {
  int row, column, rows, columns;
  int Bytes() const { return rows * columns * 2; }
};
SavedRect SavedRectOf(const WindowRec& w);

struct Box {
  int row, column, height, width;
  bool operator==(const Box&) const = default;
};
// The boxes that a growing window draws, one per pass, smallest first; the
// last is the window itself. Empty for a height or width below 1.
std::vector<Box> GrowingBoxes(int row, int column, int height, int width);

// Empties the stack; the images go with the heap, which the platform resets.
void ResetWindows();
