// SPDX-License-Identifier: MIT
#include "ui/windows.h"

#include <algorithm>

#include "platform/pc/console.h"
#include "platform/pc/heap.h"
#include "ui/cells.h"
#include "ui/frame.h"

// Keeps a stack of text windows drawn straight over the screen cells. Opening one saves the cells
// it will cover in a heap block, draws over them and makes its interior the console window;
// closing puts the cells back, frees the block and returns the console to the window below. Both
// take the covered rectangle from SavedRectOf, so the sizes allocated, restored and released
// agree. Only the top window can be closed.
uint8_t WindowDepth = 0;
std::array<WindowSlot, kMaxWindows + 1> WindowSlots{};

namespace {

void SetConsoleWindowFrom(const WindowRec& w) {
  if (w.Frame == 0) {
    console::SetWindow(w.Column, w.Row, w.Column + w.Width - 1, w.Row + w.Height - 1);
  } else {
    console::SetWindow(w.Column + 1, w.Row + 1, w.Column + w.Width - 2, w.Row + w.Height - 2);
  }
}

}  // namespace

// The box grows by a row at top and bottom and by Gain columns at each side
// per pass until it is the window. A box that would start outside the window
// (height or width below 4) starts at the window's edge instead, so the
// animation always ends.
std::vector<Box> GrowingBoxes(int r, int c, int h, int w) {
  // bottom and right are exclusive. For r 5, h 10, c 10, w 40 the seed is rows 8 to 12 and columns
  // 28 to 32 with a gain of 4; the first box is {7, 24, 6, 12}, and the fifth is the window.
  std::vector<Box> boxes;
  if (h < 1 || w < 1) return boxes;
  int top = std::max(r + h / 2 - 2, r);
  int bottom = std::min(r + h - h / 2 + 2, r + h);
  int left = std::max(c + w / 2 - 2, c);
  int right = std::min(c + w - w / 2 + 2, c + w);
  const int gain = std::min(w / h + 1, 4);
  // The test comes last so that a window whose seed already fills it still yields one box.
  do {
    if (top > r) --top;
    if (bottom < r + h) ++bottom;
    if (left > c) left = std::max(left - gain, c);
    if (right < c + w) right = std::min(right + gain, c + w);
    boxes.push_back({top, left, bottom - top, right - left});
  } while (top != r || bottom != r + h || left != c || right != c + w);
  return boxes;
}

SavedRect SavedRectOf(const WindowRec& w) {
  // A left shadow starts two columns before the window, so the saved area must start there too.
  if (w.Shadow == 1) return {w.Row, w.Column - 2, w.Height + 1, w.Width + 2};
  if (w.Shadow == 2) return {w.Row, w.Column, w.Height + 1, w.Width + 2};
  return {w.Row, w.Column, w.Height, w.Width};
}

void OpenWindow(int row, int column, int height, int width, int attr, int frame, int shadow, int explode) {
  if (WindowDepth == kMaxWindows) {
    console::WriteLine("Too many windows!");
    return;
  }
  const WindowRec rec{static_cast<int16_t>(row),   static_cast<int16_t>(height), static_cast<int16_t>(column),
                      static_cast<int16_t>(width), static_cast<int16_t>(attr),   static_cast<int16_t>(frame),
                      static_cast<int16_t>(shadow), static_cast<int16_t>(explode)};
  const SavedRect saved = SavedRectOf(rec);
  // A negative size would turn into a huge unsigned one, so it is clamped before the cast.
  const std::size_t bytes = static_cast<std::size_t>(std::max(saved.Bytes(), 0));
  if (heap::FreeSpace() <= bytes) {
    console::WriteLine("Not enough heap space!");
    return;
  }
  ++WindowDepth;
  WindowSlot& slot = WindowSlots[WindowDepth];
  slot.Rec = rec;
  slot.Image = static_cast<uint8_t*>(heap::Allocate(bytes));
  // The cells must be saved before the first frame or shadow is drawn, or closing would bring back
  // the window's own cells.
  SaveCells(saved.row, saved.column, saved.rows, saved.columns, slot.Image);

  const uint8_t a = static_cast<uint8_t>(attr);
  // GrowingBoxes gives nothing for an empty size, so that case takes the direct DrawFrame call.
  if (explode == kGrowFromCentre && height > 0 && width > 0) {
    for (const Box& box : GrowingBoxes(row, column, height, width))
      DrawFrame(box.row, box.column, box.height, box.width, a, frame);
  } else {
    DrawFrame(row, column, height, width, a, frame);
  }
  if (shadow == kShadowLeft) {
    FillCells(row + 1, column - 2, height - 1, 2, ' ', 0);
    FillCells(row + height, column - 2, 1, width, ' ', 0);
  } else if (shadow == kShadowRight) {
    FillCells(row + 1, column + width, height - 1, 2, ' ', 0);
    FillCells(row + height, column + 2, 1, width, ' ', 0);
  }
  SetConsoleWindowFrom(rec);
}

void CloseWindow() {
  if (WindowDepth == 0) {
    console::WriteLine("No window to remove!");
    return;
  }
  WindowSlot& slot = WindowSlots[WindowDepth];
  const SavedRect saved = SavedRectOf(slot.Rec);
  RestoreCells(saved.row, saved.column, saved.rows, saved.columns, slot.Image);
  heap::Release(slot.Image, static_cast<std::size_t>(std::max(saved.Bytes(), 0)));
  // Clearing the slot drops the pointer to the block just released.
  slot = WindowSlot{};
  --WindowDepth;
  if (WindowDepth > 0) SetConsoleWindowFrom(WindowSlots[WindowDepth].Rec);
}

void ResetWindows() {
  WindowDepth = 0;
  WindowSlots.fill(WindowSlot{});
}
