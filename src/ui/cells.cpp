// SPDX-License-Identifier: MIT
// A cell that would lie outside the 4096 bytes of text memory is skipped: the
// original wrote into whatever memory followed, which no caller relies on.
#include "ui/cells.h"

#include <algorithm>

#include "platform/pc/display.h"
#include "platform/pc/video.h"

namespace {

constexpr std::size_t kMaxText = 255;

// The text memory of the current mode and the offset of a cell in it; the
// mode is asked once per operation.
struct CellCursor {
  uint8_t* memory;
  int columns;

  CellCursor() {
    const video::ModeInfo mode = video::GetMode();
    memory = video::Memory(mode.mode == 7 ? video::kMonoSegment : video::kColourSegment);
    columns = mode.columns;
  }

  uint8_t* At(int row, int column, int rowStep, int cellStep) const {
    const long offset = (static_cast<long>(row - 1) * columns + (column - 1)) * 2 + rowStep * 160L + cellStep * 2L;
    if (offset < 0 || offset + 1 >= video::kTextMemorySize) return nullptr;
    return memory + offset;
  }
};

struct RowOfCells {
  RowOfCells() { display::HoldInterrupts(); }
  ~RowOfCells() { display::AllowInterrupts(); }
};

void PutRun(int row, int column, std::string_view text, uint8_t attr) {
  if (text.size() > kMaxText) text = text.substr(0, kMaxText);
  if (text.empty()) return;
  const CellCursor cells;
  RowOfCells hold;
  for (std::size_t i = 0; i < text.size(); ++i) {
    display::CellTransferred();
    if (uint8_t* cell = cells.At(row, column, 0, static_cast<int>(i))) {
      cell[0] = static_cast<uint8_t>(text[i]);
      cell[1] = attr;
    }
  }
}

// Visits every cell of a rectangle in order, with its index in a buffer.
template <typename Visit>
void ForEachCell(int row, int column, int rows, int columns, Visit visit) {
  if (rows < 1 || columns < 1) return;
  const CellCursor cells;
  int index = 0;
  for (int r = 0; r < rows; ++r) {
    RowOfCells hold;
    for (int c = 0; c < columns; ++c, ++index) {
      display::CellTransferred();
      if (uint8_t* cell = cells.At(row, column, r, c)) visit(cell, index);
    }
  }
}

}  // namespace

void PutText(int row, int column, std::string_view text, uint8_t attr) { PutRun(row, column, text, attr); }

void PutTextCentred(int row, int left, int right, std::string_view text, uint8_t attr) {
  if (text.size() > kMaxText) text = text.substr(0, kMaxText);
  PutRun(row, CentredStart(left, right, text.size()), text, attr);
}

int CentredStart(int left, int right, std::size_t length) {
  return (left + right) / 2 - static_cast<int>(std::min(length, kMaxText)) / 2;
}

void FillCells(int row, int column, int rows, int columns, uint8_t ch, uint8_t attr) {
  ForEachCell(row, column, rows, columns, [&](uint8_t* cell, int) {
    cell[0] = ch;
    cell[1] = attr;
  });
}

void PaintCells(int row, int column, int rows, int columns, uint8_t attr) {
  ForEachCell(row, column, rows, columns, [&](uint8_t* cell, int) { cell[1] = attr; });
}

void SaveCells(int row, int column, int rows, int columns, uint8_t* buffer) {
  ForEachCell(row, column, rows, columns, [&](uint8_t* cell, int i) {
    buffer[i * 2] = cell[0];
    buffer[i * 2 + 1] = cell[1];
  });
}

void RestoreCells(int row, int column, int rows, int columns, const uint8_t* buffer) {
  ForEachCell(row, column, rows, columns, [&](uint8_t* cell, int i) {
    cell[0] = buffer[i * 2];
    cell[1] = buffer[i * 2 + 1];
  });
}
