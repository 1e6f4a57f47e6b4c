// SPDX-License-Identifier: MIT
// The graphics library the title screen uses: the CGA high-resolution mode
// (640 x 200, one bit per pixel) with the 8 x 8 bitmap font and a stroked
// gothic font. Between InitGraph and RestoreCrtMode the device shows the
// picture instead of the text memory; the text memory is not touched, so
// text mode comes back exactly as it was.
//
// The fonts come from two files, named by the environment or by default:
//   CARDOLOG_BITMAP_FONT  a PSF console font with 8 x 8 glyphs
//                         (default /usr/share/consolefonts/lat1-08.psf.gz)
//   CARDOLOG_GOTHIC_FONT  a Hershey .jhf font
//                         (default /usr/share/hershey-fonts/gothiceng.jhf)
#pragma once
#include <string>
#include <string_view>

#include "platform/picture.h"

namespace graphics {

constexpr int kCga = 1;
constexpr int kCgaHi = 4;  // 640 x 200, two colours
constexpr int kDefaultFont = 0;
constexpr int kGothicFont = 4;
constexpr int kHorizontal = 0;

// Starts graphics. Only the CGA driver in its high-resolution mode exists;
// the driver path is where the original library looked for its driver file
// and has no use here. False, and nothing changes, when a font cannot be
// loaded or the device cannot show a picture.
bool InitGraph(int driver, int mode, const std::string& driverPath);
bool Started();
// Font 0 at size n draws each glyph in a cell of 8n x 8n pixels; font 4 draws
// the gothic strokes at size / 6 pixels per font unit. Text runs left to right.
void SetTextStyle(int font, int direction, int size);
// (x, y) is the top left of the text: of the first glyph's cell for font 0,
// of the capitals' top line for the gothic font. Does nothing unless started.
void OutTextXY(int x, int y, std::string_view text);
// The pixels that text takes in the current style.
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);
// Back to the text screen.
void RestoreCrtMode();
// Releases the fonts and the picture.
void CloseGraph();

const picture::Picture& Screen();
bool GetPixel(int x, int y);

std::string BitmapFontPath();
std::string GothicFontPath();

void Reset();

}  // namespace graphics
