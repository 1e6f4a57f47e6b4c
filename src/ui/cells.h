// SPDX-License-Identifier: MIT
// The cell layer: rectangles of screen cells read and written straight in the
// text memory, one retrace wait per cell, interrupts held off for each row
// (or for one whole text). Coordinates are screen rows and columns from 1.
// There is no clipping: a text that passes column 80 goes on in the next row.
// Buffers hold rows x columns cells of two bytes (character, attribute).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

void PutText(int row, int column, std::string_view text, uint8_t attr);
// Starts at column CentredStart(left, right, length).
void PutTextCentred(int row, int left, int right, std::string_view text, uint8_t attr);
// ((left + right) div 2) - (length div 2), the length cut to what the cell layer writes.
int CentredStart(int left, int right, std::size_t length);
void FillCells(int row, int column, int rows, int columns, uint8_t ch, uint8_t attr);
void PaintCells(int row, int column, int rows, int columns, uint8_t attr);
void SaveCells(int row, int column, int rows, int columns, uint8_t* buffer);
void RestoreCells(int row, int column, int rows, int columns, const uint8_t* buffer);
