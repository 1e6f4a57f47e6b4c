// SPDX-License-Identifier: MIT
#include "ui/frame.h"

#include <string>

#include "ui/cells.h"

// A box is drawn by choosing a row of this table by style and laying its eight characters round a
// rectangle through the cell layer, corners as one-character texts and edges as fills. The blank
// style skips the table and fills the whole box in one go.
const std::array<std::array<uint8_t, 8>, 6> FrameChars = {{
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
    {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9},
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC},
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD},
    {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE},
    {0x11, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC},
}};

void DrawFrame(int row, int column, int height, int width, uint8_t attr, int style) {
  if (height < 2 || width < 2) return;
  if (style == kBlankFrame) {
    FillCells(row, column, height, width, ' ', attr);
    return;
  }
  // Styles outside the table draw as single lines, so no call reads past it.
  const auto& f = FrameChars[style >= kSingleFrame && style <= kPointerFrame ? style : kSingleFrame];
  // Height and width include the border: row 5 with height 4 has its bottom at row 8.
  const int bottom = row + height - 1;
  const int right = column + width - 1;
  PutText(row, column, std::string(1, static_cast<char>(f[0])), attr);
  // At width 2 this asks for zero columns, which FillCells ignores.
  FillCells(row, column + 1, 1, width - 2, f[1], attr);
  PutText(row, right, std::string(1, static_cast<char>(f[2])), attr);
  FillCells(row + 1, column, height - 2, 1, f[3], attr);
  FillCells(row + 1, right, height - 2, 1, f[4], attr);
  PutText(bottom, column, std::string(1, static_cast<char>(f[5])), attr);
  FillCells(bottom, column + 1, 1, width - 2, f[6], attr);
  PutText(bottom, right, std::string(1, static_cast<char>(f[7])), attr);
  FillCells(row + 1, column + 1, height - 2, width - 2, ' ', attr);
}
