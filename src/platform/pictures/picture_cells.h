// SPDX-License-Identifier: MIT
// The graphics picture in a form a terminal can show, through libchafa:
// cells of Unicode block symbols (ink as foreground, black as background),
// or, where the environment names a terminal that shows real pixels, the
// sixel or kitty image that covers the same cells. On 25 rows the picture
// takes all 80 x 25 cells; on fewer it keeps its shape, narrower and
// centred between blank columns.
#pragma once
#include <string>
#include <vector>

#include "platform/picture.h"

namespace picture_cells {

constexpr int kColumns = 80;
constexpr int kRows = 25;

// kColumns x rows cells, row after row; every symbol is one column wide.
using Symbols = std::vector<char32_t>;

// Which symbols the terminal's font can be trusted to have.
enum class SymbolSet {
  Blocks,       // U+2580..U+259F: halves, eighths, quadrants, shades
  Cp437Blocks,  // the Linux console font's: U+2580, U+2584, U+2588, U+258C, U+2590, U+2591..U+2593
  Sextants,     // Blocks and the sextants U+1FB00..U+1FB3B
};

// The picture library, loaded on the first call: false when it is not
// installed, and then there is no picture to show (as without its font). The
// functions below are called only when it is there.
bool Available();
// What the loader said when the library could not be loaded.
std::string WhyUnavailable();
inline constexpr const char* kLibrary = "libchafa.so.0";

// TERM=linux: Cp437Blocks; CARDOLOG_SYMBOLS=sextant: Sextants; else Blocks.
SymbolSet ChooseSymbolSet(char** envp);

// The picture over kColumns x rows cells (rows >= 1), every cell outside
// it a space.
Symbols ToSymbols(const picture::Picture& picture, int rows, SymbolSet set);

enum class Pixels { None, Sixel, Kitty };

// What the terminal named by the environment can show besides symbols;
// never pixels inside tmux or GNU screen, whatever the outer terminal is.
Pixels DetectPixels(char** envp);
// The escape string, in that terminal's own sequences, that moves the
// cursor (relative to the screen's top-left cell) and draws the picture over
// the same cells as ToSymbols on kColumns x rows cells of cellWidth x
// cellHeight pixels; empty when it shows no pixels.
// The screen's top-left cell stands at terminal line top, column left (from 0).
std::string PixelImage(const picture::Picture& picture, char** envp, int rows, int cellWidth, int cellHeight,
                       int top = 0, int left = 0);
// What takes the image off the screen again, where clearing the cells does not.
std::string PixelErase(Pixels kind);

}  // namespace picture_cells
