// The graphics picture in a form a terminal can show, through libchafa:
// 80 x 25 cells of Unicode block and sextant symbols (ink as foreground,
// black as background), or, where the environment names a terminal that
// shows real pixels, the sixel or kitty image that covers the same cells.
#pragma once
#include <array>
#include <string>

#include "platform/picture.h"

namespace picture_cells {

constexpr int kColumns = 80;
constexpr int kRows = 25;

// Row after row; every symbol is one column wide.
using Symbols = std::array<char32_t, kColumns * kRows>;

Symbols ToSymbols(const graphics::Picture& picture);

enum class Pixels { None, Sixel, Kitty };

// What the terminal named by the environment can show besides symbols.
Pixels DetectPixels(char** envp);
// The escape string, in that terminal's own sequences, that draws the
// picture from the cursor on over kColumns x kRows cells of cellWidth x
// cellHeight pixels; empty when it shows no pixels.
std::string PixelImage(const graphics::Picture& picture, char** envp, int cellWidth, int cellHeight);
// What takes the image off the screen again, where clearing the cells does not.
std::string PixelErase(Pixels kind);

}  // namespace picture_cells
