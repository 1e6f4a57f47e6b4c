// SPDX-License-Identifier: MIT
// Graphics state for one run: the fonts are loaded by InitGraph and kept
// until CloseGraph; `showing` is true exactly while the device shows the
// picture instead of the text memory.
#include "platform/pc/graphics.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/backend.h"
#include "platform/closing_notes.h"
#include "platform/printable.h"
#include "platform/cp437.h"
#include "platform/pictures/hershey_font.h"
#include "platform/pictures/psf_font.h"

namespace graphics {
namespace {

// Draws text in two fonts into a one-bit picture and has the backend show it. InitGraph loads both
// fonts, blanks the picture and hands it to the backend; after that OutTextXY picks a drawer by
// the chosen font, and the drawer sets pixels at the chosen size. TextWidth and TextHeight measure
// with the same scale. The calls share `state`, and drawing needs a successful InitGraph first,
// because the drawers use the loaded fonts unchecked.
constexpr int kBitmapGlyph = 8;
constexpr double kGothicUnitsPerSize = 6.0;

struct GraphicsState {
  bool started = false;
  bool showing = false;
  picture::Picture screen;
  std::optional<psf_font::Font> bitmapFont;
  std::optional<hershey_font::Font> gothicFont;
  int font = kDefaultFont;
  int size = 1;
};

GraphicsState state;

// To the nearest integer, halves away from zero, as lround does, without
// the maths library that nothing else needs (every process would load it).
long Rounded(double x) { return static_cast<long>(x < 0 ? x - 0.5 : x + 0.5); }

// A variable that is set but empty counts as unset.
std::string FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

// Bresenham's line, both ends included. dy is kept negative, so one error term serves both axes
// and both may step in one pass: (0,0) to (3,1) sets (0,0), (1,0), (2,1), (3,1).
void Line(int x0, int y0, int x1, int y1) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    state.screen.Set(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    // Taken once, so that the x step's change to error cannot sway the y test.
    const int e2 = 2 * error;
    if (e2 >= dy) error += dy, x0 += sx;
    if (e2 <= dx) error += dx, y0 += sy;
  }
}

// The text's characters are code page 437 bytes, as the original font had them.
void DrawBitmapText(int x, int y, std::string_view text) {
  const psf_font::Font& font = *state.bitmapFont;
  const int n = state.size;
  for (const char ch : text) {
    const auto glyph = font.GlyphFor(cp437::ToUnicode(static_cast<uint8_t>(ch)));
    if (glyph) {
      for (int gy = 0; gy < kBitmapGlyph; ++gy)
        for (int gx = 0; gx < kBitmapGlyph; ++gx)
          if (font.Ink(*glyph, gx, gy))
            for (int dy = 0; dy < n; ++dy)
              for (int dx = 0; dx < n; ++dx) state.screen.Set(x + gx * n + dx, y + gy * n + dy);
    }
    // A character without a glyph still takes its cell, which keeps the width equal to what
    // TextWidth gives.
    x += kBitmapGlyph * n;
  }
}

// The divisor is a double: size 4 gives 0.667 pixels per unit, where whole numbers would give 0.
double GothicScale() { return state.size / kGothicUnitsPerSize; }

void DrawGothicText(int x, int y, std::string_view text) {
  const hershey_font::Font& font = *state.gothicFont;
  const double scale = GothicScale();
  const int top = font.CapitalTop();
  int penUnits = 0;  // whole font units, so rounding never drifts along the text
  for (const char ch : text) {
    const hershey_font::Glyph* glyph = font.For(ch);
    if (glyph == nullptr) continue;
    // Subtracting left puts the glyph's left edge at the pen. With the pen at 10, left -8 and p.x
    // -5, 13 units at size 4 come to 8.67, so x + 9.
    auto px = [&](const hershey_font::Point& p) {
      return x + static_cast<int>(Rounded((penUnits + p.x - glyph->left) * scale));
    };
    auto py = [&](const hershey_font::Point& p) { return y + static_cast<int>(Rounded((p.y - top) * scale)); };
    for (const auto& stroke : glyph->strokes) {
      // A stroke of one point is a dot; the loop below starts at the second point and would draw
      // nothing.
      if (stroke.size() == 1) state.screen.Set(px(stroke[0]), py(stroke[0]));
      for (std::size_t i = 1; i < stroke.size(); ++i)
        Line(px(stroke[i - 1]), py(stroke[i - 1]), px(stroke[i]), py(stroke[i]));
    }
    penUnits += glyph->right - glyph->left;
  }
}

// The lowest point of the whole font, not of one text, so TextHeight is the same for every text at
// a given size.
int GothicBottom(const hershey_font::Font& font) {
  int bottom = font.CapitalTop();
  for (const auto& glyph : font.glyphs)
    for (const auto& stroke : glyph.strokes)
      for (const hershey_font::Point& p : stroke) bottom = std::max(bottom, p.y);
  return bottom;
}

// The title is not shown; the line after the end says which file and why,
// so that a user who misses the title knows what to install or to set.
bool FontUnreadable(const std::string& path, const char* wanted, bool readable = false) {
  std::string why = std::string("not ") + wanted;
  if (!readable) {
    // Opened only to learn errno. If the open succeeds, the file's content is at fault and the
    // "not a ..." reason stands.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      why = std::strerror(errno);
    } else {
      close(fd);
    }
  }
  closing_notes::Add("cardolog: no title screen: cannot read the font " + printable::Escaped(path) + ": " + why);
  return false;
}

}  // namespace

std::string BitmapFontPath() {
  return FromEnvironment("CARDOLOG_BITMAP_FONT", "/usr/share/consolefonts/lat1-08.psf.gz");
}

std::string GothicFontPath() {
  return FromEnvironment("CARDOLOG_GOTHIC_FONT", "/usr/share/hershey-fonts/gothiceng.jhf");
}

bool InitGraph(int driver, int mode, const std::string&) {
  if (driver != kCga || mode != kCgaHi) return false;
  if (state.started) return true;
  const std::string bitmapPath = BitmapFontPath();
  // Both fonts stay in locals until the backend has accepted the picture, so a failure leaves no
  // font behind in `state`.
  auto bitmap = psf_font::Load(bitmapPath);
  if (!bitmap) return FontUnreadable(bitmapPath, "a PSF console font");
  // DrawBitmapText walks a fixed 8 x 8 cell, so other glyph sizes are refused here.
  if (bitmap->width != kBitmapGlyph || bitmap->height != kBitmapGlyph)
    return FontUnreadable(bitmapPath, "an 8 x 8 font", true);
  const std::string gothicPath = GothicFontPath();
  auto gothic = hershey_font::Load(gothicPath);
  if (!gothic) return FontUnreadable(gothicPath, "a Hershey font (.jhf)");
  state.screen.Clear();
  if (!backend::Current().ShowPicture(state.screen)) return false;
  state.bitmapFont = std::move(bitmap);
  state.gothicFont = std::move(gothic);
  state.font = kDefaultFont;
  state.size = 1;
  // From here on `started` promises that both fonts are present; OutTextXY checks nothing else.
  state.started = true;
  state.showing = true;
  return true;
}

bool Started() { return state.started; }

// An unknown font becomes the default one and a size below 1 becomes 1. The direction is ignored.
// An InitGraph that starts graphics sets the style back to the default font at size 1.
void SetTextStyle(int font, int, int size) {
  state.font = font == kGothicFont ? kGothicFont : kDefaultFont;
  state.size = std::max(size, 1);
}

void OutTextXY(int x, int y, std::string_view text) {
  if (!state.started) return;
  if (state.font == kGothicFont) DrawGothicText(x, y, text);
  else DrawBitmapText(x, y, text);
}

int TextWidth(std::string_view text) {
  // Three characters at size 2 take 48 pixels. This branch also serves when no gothic font is
  // loaded.
  if (state.font != kGothicFont || !state.gothicFont) return static_cast<int>(text.size()) * kBitmapGlyph * state.size;
  int units = 0;
  for (const char ch : text)
    if (const hershey_font::Glyph* glyph = state.gothicFont->For(ch)) units += glyph->right - glyph->left;
  return static_cast<int>(Rounded(units * GothicScale()));
}

int TextHeight(std::string_view) {
  if (state.font != kGothicFont || !state.gothicFont) return kBitmapGlyph * state.size;
  const hershey_font::Font& font = *state.gothicFont;
  // Rounded up so that a partly covered row counts: 25 units at size 4 are 16.67, so 17 pixels.
  return static_cast<int>(std::ceil((GothicBottom(font) - font.CapitalTop()) * GothicScale()));
}

void RestoreCrtMode() {
  // Makes a repeated call harmless, so CloseGraph can follow RestoreCrtMode without ending the
  // picture twice.
  if (!state.showing) return;
  state.showing = false;
  backend::Current().EndPicture();
}

void CloseGraph() {
  RestoreCrtMode();
  state.bitmapFont.reset();
  state.gothicFont.reset();
  state.screen.Clear();
  state.started = false;
}

const picture::Picture& Screen() { return state.screen; }
bool GetPixel(int x, int y) { return state.screen.At(x, y); }

void Reset() { state = GraphicsState{}; }

}  // namespace graphics
