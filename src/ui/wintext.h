// SPDX-License-Identifier: MIT
// Text in the top window, in the window's own attribute, straight into the
// cells. Row and column offsets count from the window's top-left cell: 0 is
// the frame line, 1 the first interior row or column. Texts are cut to 80
// characters first. With no window open these do nothing.
#pragma once
#include <string_view>

// Positions 1-3 on the top frame line (left, centred, right), 4-6 on the bottom one.
void WindowTitle(std::string_view text, int position);
// The most characters a title at that position can have and still stand
// between the frame's corners; 0 for another position or with no window.
// WindowTitle itself does not cut: a caller with a title of unknown length
// cuts it to this.
int TitleRoom(int position);
void ClearWindow();
void WriteAt(std::string_view text, int column, int row);
// Centred between the window's left edge and the column just past its right edge.
void WriteCentred(std::string_view text, int row);
// A key prompt: written as WriteCentred writes it, then a key or a left
// click read (keyboard::ReadKeyOrClick) with the cursor on the prompt's
// first cell, the focus; afterwards the cursor is back where it was.
uint8_t KeyPrompt(std::string_view text, int row);
