// SPDX-License-Identifier: MIT
// The title screen on the screenless machine: the picture it draws with the
// Debian fonts, the one key it reads, the text screen it leaves as it found
// it, and the cases in which it is skipped.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui/menu_state.h"
#include "platform/pc/keys.h"
#include "app/screens/title_screen.h"
#include "machine.h"
#include "platform/pc/console.h"
#include "platform/cp437.h"
#include "platform/pc/graphics.h"
#include "platform/pictures/psf_font.h"
#include "platform/pc/video.h"
#include "setfiles/open_set.h"
#include "temp_dir.h"

namespace {

using picture::Picture;

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
 public:
  // The old value is copied into a string because setenv may invalidate the pointer getenv
  // returned. An unset variable leaves old_ empty, which differs from one set to an empty string.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  // A copy would restore the variable a second time, possibly while the first object still needs
  // its value.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Holds the pointer alone, so the name must outlive the object; the callers here pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

bool FontsInstalled() {
  return std::filesystem::exists(graphics::BitmapFontPath()) && std::filesystem::exists(graphics::GothicFontPath());
}

// A macro, since GTEST_SKIP returns from the function it stands in: inside a helper it would leave
// the helper and the test would run on.
#define SKIP_WITHOUT_FONTS()                                                                          \
  if (!FontsInstalled())                                                                              \
  GTEST_SKIP() << "the Debian fonts are not installed (" << graphics::BitmapFontPath() << ", " \
               << graphics::GothicFontPath() << ")"

// The title screen left with the given key; the picture as it was shown.
Picture TitleLeftWith(keyboard::PcKey key) {
  // The key has to be queued before ShowTitleScreen, which reads it before returning. The picture
  // is fetched afterwards from the screenless device, which still has it once the title is gone.
  StartMachine({.graphics = true});
  TypeKey(key);
  ShowTitleScreen();
  return screenless::LastPictureShown();
}

// Starts inside out, left and top beyond the picture and right and bottom at -1, so the first ink
// pixel sets all four edges. With no ink, pixels stays 0 and the edges mean nothing.
struct Box {
  int left = Picture::kWidth, top = Picture::kHeight, right = -1, bottom = -1;
  int pixels = 0;
};

// The ink of rows top..bottom.
Box InkIn(const Picture& picture, int top, int bottom) {
  Box box;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < Picture::kWidth; ++x)
      if (picture.At(x, y)) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
        ++box.pixels;
      }
  return box;
}

// The point x, y is the top left corner of the first character cell, and size is the scale: at
// size 9 a cell is 72 pixels square.
struct BitmapLine {
  const char* text;
  int x, y, size;
};

// Rows 0..157 hold the three lines of the 8 x 8 font and nothing else.
const std::vector<BitmapLine> kBitmapLines = {
    {"CARDOLOG", 22, 24, 9},
    {"Version 2.01", 184, 100, 3},
    {"CARDOLOG project", 164, 134, 3},
};

TEST(TitlePicture, BitmapLinesAreTheConsoleFontScaledIntoTheirCells) {
  SKIP_WITHOUT_FONTS();
  const Picture picture = TitleLeftWith(keyboard::Plain(' '));
  const auto font = psf_font::Load(graphics::BitmapFontPath());
  ASSERT_TRUE(font.has_value());
  // Marks the pixels that belong to some character cell, so that the rest of rows 0 to 157 can be
  // checked for stray ink. The lowest line ends exactly there: 134 + 24 = 158.
  std::vector<bool> covered(Picture::kWidth * 158, false);
  for (const BitmapLine& line : kBitmapLines) {
    SCOPED_TRACE(line.text);
    const int cell = 8 * line.size;
    const int length = static_cast<int>(std::string(line.text).size());
    // Also keeps the index into covered within its row. The big word ends at 22 + 72 * 8 = 598.
    ASSERT_LE(line.x + cell * length, Picture::kWidth) << "the line runs off the picture";
    for (int i = 0; i < length; ++i) {
      const auto glyph = font->GlyphFor(cp437::ToUnicode(static_cast<uint8_t>(line.text[i])));
      ASSERT_TRUE(glyph.has_value()) << "no glyph for '" << line.text[i] << "'";
      for (int dy = 0; dy < cell; ++dy)
        for (int dx = 0; dx < cell; ++dx) {
          const int x = line.x + i * cell + dx, y = line.y + dy;
          covered[y * Picture::kWidth + x] = true;
          // Integer division maps a size by size block of screen pixels to one font pixel: at size
          // 9, dx 0 to 8 give font column 0 and 9 to 17 give column 1. Blank font pixels are
          // compared too.
          ASSERT_EQ(picture.At(x, y), font->Ink(*glyph, dx / line.size, dy / line.size))
              << "character " << i << " at pixel (" << x << ", " << y << ")";
        }
    }
  }
  for (int y = 0; y < 158; ++y)
    for (int x = 0; x < Picture::kWidth; ++x)
      if (!covered[y * Picture::kWidth + x]) {
        ASSERT_FALSE(picture.At(x, y)) << "stray ink at (" << x << ", " << y << ")";
      }
  // The second line starts at row 100, so these rows hold the big word alone, in cells from x 22
  // to 597 and y 24 to 95.
  const Box word = InkIn(picture, 0, 99);
  EXPECT_GE(word.left, 22);
  EXPECT_LE(word.right, 597);
  EXPECT_GE(word.top, 24);
  EXPECT_LE(word.bottom, 95);
}

TEST(TitlePicture, GothicLineLiesWhollyInsideThePictureAtItsPlace) {
  SKIP_WITHOUT_FONTS();
  const Picture picture = TitleLeftWith(keyboard::Plain(' '));
  // The bitmap lines end at row 157, so ink from here down belongs to the Gothic line.
  const Box shown = InkIn(picture, 158, Picture::kHeight - 1);
  ASSERT_GT(shown.pixels, 0);
  EXPECT_GE(shown.left, 270);
  EXPECT_EQ(shown.top, 190) << "the capitals' top line is the given y";
  EXPECT_EQ(shown.bottom, 199) << "the descender of 'y' reaches the last row";

  // The same line drawn where there is room all round: clipping at the
  // picture's edge would have lost pixels.
  StartMachine({.graphics = true});
  ASSERT_TRUE(graphics::InitGraph(graphics::kCga, graphics::kCgaHi, ""));
  graphics::SetTextStyle(graphics::kGothicFont, graphics::kHorizontal, 2);
  EXPECT_LE(270 + graphics::TextWidth("Press a key."), Picture::kWidth);
  EXPECT_LE(190 + graphics::TextHeight("Press a key."), Picture::kHeight);
  // Same x but y 100 instead of 190, so right edges compare directly and heights only as
  // differences. Equal pixel counts then show that nothing was cut off at the bottom.
  graphics::OutTextXY(270, 100, "Press a key.");
  const Box free = InkIn(graphics::Screen(), 0, Picture::kHeight - 1);
  EXPECT_EQ(free.pixels, shown.pixels);
  EXPECT_EQ(free.right, shown.right);
  EXPECT_EQ(free.bottom - free.top, shown.bottom - shown.top);
  graphics::CloseGraph();
}

struct KeyCase {
  const char* name;
  keyboard::PcKey key;
  // For an extended key this is 0, the first of the two bytes it delivers; the scan code is the
  // second.
  uint8_t lastKey;
  std::optional<uint8_t> waiting;  // what the next read gets without a new key
};

class TitleKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TitleKey, OneReadLeavesTheTitleAndAnExtendedKeysScanCodeWaits) {
  SKIP_WITHOUT_FONTS();
  const KeyCase& c = GetParam();
  // No case expects 0xEE, so a title that failed to store its key would be noticed.
  LastKey = 0xEE;
  TitleLeftWith(c.key);
  EXPECT_EQ(LastKey, c.lastKey);
  EXPECT_EQ(screenless::PicturesShown(), 1);
  EXPECT_FALSE(screenless::ShowsPicture());
  EXPECT_FALSE(graphics::Started());
  // A plain key is used up by the title's single read. After Down or F2 the scan code must still
  // be waiting, and the read below takes it.
  EXPECT_EQ(keyboard::KeyPressed(), c.waiting.has_value());
  if (c.waiting) {
    EXPECT_EQ(keyboard::ReadKey(), *c.waiting);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TitleKey,
    ::testing::Values(KeyCase{"Letter", keyboard::Plain('q'), 'q', std::nullopt},
                      KeyCase{"Enter", keyboard::Plain(13), 13, std::nullopt},
                      KeyCase{"Esc", keyboard::Plain(27), 27, std::nullopt},
                      KeyCase{"Down", keyboard::Extended(keys::scan::Down), 0, keys::scan::Down},
                      KeyCase{"F2", keyboard::Extended(keys::scan::F2), 0, keys::scan::F2}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

TEST(TitleScreen, LeavesTextMemoryConsoleWindowColoursAndCursorAsTheyWere) {
  SKIP_WITHOUT_FONTS();
  StartMachine({.graphics = true});
  // Colours, window and text are moved away from their starting state, with writing both outside
  // and inside the window, so that merely resetting the console after the title would fail.
  console::SetTextColour(14);
  console::SetBackground(1);
  console::Write("before the title");
  console::SetWindow(5, 3, 60, 20);
  console::SetTextColour(3);
  console::SetBackground(4);
  console::Write("inside");
  // 80 columns by 25 rows at two bytes a cell, character and attribute, make 4000. The bytes are
  // copied because the pointer shows live memory.
  const std::vector<uint8_t> memory(video::ShownMemory(), video::ShownMemory() + 4000);
  const console::Rect window = console::Window();
  const uint8_t attr = console::TextAttr();
  const int x = console::WhereX(), y = console::WhereY();
  const uint16_t shape = video::CursorShape();

  TypeKey(keyboard::Plain(' '));
  ShowTitleScreen();
  // Fatal, because a skipped title would leave everything unchanged and the comparisons below
  // would prove nothing.
  ASSERT_EQ(screenless::PicturesShown(), 1);
  EXPECT_EQ(std::vector<uint8_t>(video::ShownMemory(), video::ShownMemory() + 4000), memory);
  const console::Rect after = console::Window();
  EXPECT_TRUE(after.x1 == window.x1 && after.y1 == window.y1 && after.x2 == window.x2 && after.y2 == window.y2);
  EXPECT_EQ(console::TextAttr(), attr);
  EXPECT_EQ(console::WhereX(), x);
  EXPECT_EQ(console::WhereY(), y);
  EXPECT_EQ(video::CursorShape(), shape);
  EXPECT_EQ(video::GetMode().mode, 3);
}

// One cause for skipping the title: a font path set to value through variable, or a device without
// pictures.
struct SkipCase {
  const char* name;
  const char* variable;  // nullptr: the fonts are the installed ones
  std::string value;
  bool graphics;
};

class TitleSkipped : public ::testing::TestWithParam<SkipCase> {};

// The key typed for the title is still there for the file selector.
TEST_P(TitleSkipped, NoPictureAndNoKeyRead) {
  const SkipCase& c = GetParam();
  // Optional, since one case changes no variable. Declared at test scope, it keeps the font path
  // in force until the checks are done and then restores it.
  std::optional<ScopedEnv> env;
  if (c.variable != nullptr) env.emplace(c.variable, c.value);
  StartMachine({.graphics = c.graphics});
  LastKey = 0xEE;
  TypeKey(keyboard::Plain('q'));
  ShowTitleScreen();
  EXPECT_EQ(screenless::PicturesShown(), 0);
  EXPECT_FALSE(graphics::Started());
  EXPECT_EQ(LastKey, 0xEE);
  // Exactly the q typed above; together with LastKey still at 0xEE it shows that the title read
  // nothing.
  EXPECT_EQ(screenless::KeysLeft(), 1u);
}

// Each font is tried once as a missing file and once as the other font's file, so a path that
// exists but holds the wrong format has to cause a skip too.
INSTANTIATE_TEST_SUITE_P(
    Causes, TitleSkipped,
    ::testing::Values(SkipCase{"BitmapFontMissing", "CARDOLOG_BITMAP_FONT", "/nonexistent/lat1-08.psf.gz", true},
                      SkipCase{"GothicFontMissing", "CARDOLOG_GOTHIC_FONT", "/nonexistent/gothiceng.jhf", true},
                      SkipCase{"BitmapFontNotAConsoleFont", "CARDOLOG_BITMAP_FONT",
                               "/usr/share/hershey-fonts/gothiceng.jhf", true},
                      SkipCase{"GothicFontNotAHersheyFont", "CARDOLOG_GOTHIC_FONT",
                               "/usr/share/consolefonts/lat1-08.psf.gz", true},
                      SkipCase{"DeviceShowsNoPictures", nullptr, "", false}),
    [](const ::testing::TestParamInfo<SkipCase>& param) { return std::string(param.param.name); });

TEST(TitleScreen, IsTheFirstScreenOfTheProgram) {
  SKIP_WITHOUT_FONTS();
  TempDir dir;
  // Two sets are needed: had the selector taken the title's Down as a movement, Enter would have
  // opened BBB.SET.
  WriteSetFile("AAA.SET", {0, 0});
  WriteBytes("AAA.INF", "First\r\n1\r\n");
  WriteSetFile("BBB.SET", {0, 0});
  WriteBytes("BBB.INF", "Second\r\n1\r\n");
  StartMachine({.graphics = true});
  TypeExtended(keys::scan::Down);  // leaves the title; its scan code reaches the selector as a plain 'P'
  TypeKey(keyboard::Plain(13));
  TypeKey(keyboard::Plain(27));
  // The run takes its keys in order: Down for the title, Enter in the file selector, then Esc to
  // leave the program.
  EXPECT_EQ(RunProgramToEnd(), 0);
  EXPECT_EQ(screenless::PicturesShown(), 1);
  EXPECT_EQ(LastKey, 0);
  EXPECT_EQ(OpenSet.SetFileName, "AAA.SET") << "the pointer did not stay on the first file";
  EXPECT_EQ(RowBytes(11, 28, 56), "Thank you for using CARDOLOG!");
}

}  // namespace
