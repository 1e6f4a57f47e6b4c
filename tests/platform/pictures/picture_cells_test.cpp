// SPDX-License-Identifier: MIT
// The picture as terminal cells: which symbols, where, and which pixel
// images for which environments.
#include "platform/pictures/picture_cells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "golden.h"
#include "picture_fixtures.h"
#include "platform/utf8.h"

namespace {

using picture::Picture;
using picture_fixtures::Fixture;
using picture_fixtures::FullInk;
using picture_cells::kColumns;
using picture_cells::kRows;
using picture_cells::Pixels;
using picture_cells::SymbolSet;

std::string Text(const picture_cells::Symbols& symbols) {
  std::string text;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    text += utf8::Encode(symbols[i]);
    if ((i + 1) % kColumns == 0) text += '\n';
  }
  return text;
}

char32_t At(const picture_cells::Symbols& symbols, int row, int column) { return symbols[row * kColumns + column]; }

// An environment as execve takes it: the strings live as long as the object.
class Env {
 public:
  explicit Env(const std::vector<const char*>& entries) : entries_(entries.begin(), entries.end()) {
    for (std::string& entry : entries_) pointers_.push_back(entry.data());
    pointers_.push_back(nullptr);
  }
  char** envp() { return pointers_.data(); }

 private:
  std::vector<std::string> entries_;
  std::vector<char*> pointers_;
};

const char* SetName(SymbolSet set) {
  switch (set) {
    case SymbolSet::Blocks: return "Blocks";
    case SymbolSet::Cp437Blocks: return "Cp437Blocks";
    case SymbolSet::Sextants: return "Sextants";
  }
  return "?";
}

// Each set as the fonts have it, written out independently of the code.
bool InSet(SymbolSet set, char32_t ch) {
  const bool cp437 = ch == U' ' || ch == U'\u2580' || ch == U'\u2584' || ch == U'\u2588' || ch == U'\u258C' ||
                     ch == U'\u2590' || (ch >= U'\u2591' && ch <= U'\u2593');
  const bool blocks = ch == U' ' || (ch >= U'\u2580' && ch <= U'\u259F');
  const bool sextants = ch >= U'\U0001FB00' && ch <= U'\U0001FB3B';
  switch (set) {
    case SymbolSet::Blocks: return blocks;
    case SymbolSet::Cp437Blocks: return cp437;
    case SymbolSet::Sextants: return blocks || sextants;
  }
  return false;
}

// Eighty by twenty-five cells of eight by eight pixels: the symbols this
// picture has always had, kept as they were.
TEST(PictureSymbols, FullScreenSextantsKeepTheirGolden) {
  ExpectGolden("picture_sextants", Text(picture_cells::ToSymbols(Fixture(), kRows, SymbolSet::Sextants)));
}

struct SymbolSetCase {
  const char* name;
  std::vector<const char*> env;
  SymbolSet set;
};

class ChooseSymbolSet : public ::testing::TestWithParam<SymbolSetCase> {};

TEST_P(ChooseSymbolSet, FromTheEnvironmentPassedIn) {
  Env env(GetParam().env);
  EXPECT_EQ(SetName(picture_cells::ChooseSymbolSet(env.envp())), std::string(SetName(GetParam().set)));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, ChooseSymbolSet,
    ::testing::Values(
        SymbolSetCase{"Empty", {}, SymbolSet::Blocks},
        SymbolSetCase{"Xterm", {"TERM=xterm-256color"}, SymbolSet::Blocks},
        SymbolSetCase{"LinuxConsole", {"TERM=linux"}, SymbolSet::Cp437Blocks},
        SymbolSetCase{"LinuxConsoleVariant", {"TERM=linux-16color"}, SymbolSet::Cp437Blocks},
        SymbolSetCase{"SextantsAsked", {"TERM=xterm-256color", "CARDOLOG_SYMBOLS=sextant"}, SymbolSet::Sextants},
        SymbolSetCase{"SextantsAskedOnTheConsole", {"CARDOLOG_SYMBOLS=sextant", "TERM=linux"},
                      SymbolSet::Cp437Blocks},
        SymbolSetCase{"OtherValue", {"TERM=xterm-256color", "CARDOLOG_SYMBOLS=sextants"}, SymbolSet::Blocks},
        SymbolSetCase{"EmptyValue", {"TERM=xterm-256color", "CARDOLOG_SYMBOLS="}, SymbolSet::Blocks},
        SymbolSetCase{"LongerName", {"TERM=xterm-256color", "CARDOLOG_SYMBOLS_X=sextant"}, SymbolSet::Blocks},
        SymbolSetCase{"OnlyTermNamesTheTerminal", {"TERM_PROGRAM=linux", "TERM=xterm-256color"},
                      SymbolSet::Blocks}),
    [](const ::testing::TestParamInfo<SymbolSetCase>& param) { return std::string(param.param.name); });

class SymbolSets : public ::testing::TestWithParam<SymbolSet> {};

TEST_P(SymbolSets, EverySymbolOnEitherHeightIsInTheSet) {
  for (const int rows : {kRows, 24}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    const picture_cells::Symbols symbols = picture_cells::ToSymbols(Fixture(), rows, GetParam());
    ASSERT_EQ(symbols.size(), static_cast<std::size_t>(kColumns * rows));
    int ink = 0;
    for (int i = 0; i < static_cast<int>(symbols.size()); ++i) {
      EXPECT_TRUE(InSet(GetParam(), symbols[i]))
          << "U+" << std::hex << static_cast<uint32_t>(symbols[i]) << std::dec << " at row " << i / kColumns
          << ", column " << i % kColumns;
      ink += symbols[i] != U' ';
    }
    EXPECT_GT(ink, 500) << Text(symbols);
  }
}

// Cells of 8 x 8 pixels, one bit per pixel, the leftmost the highest.
struct CellCase {
  const char* name;
  uint8_t rows[8];
  std::optional<char32_t> blocks, cp437, sextants;  // nullopt: no one best symbol in that set
};

const CellCase kCells[] = {
    {"Full", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, U'\u2588', U'\u2588', U'\u2588'},
    {"UpperHalf", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, U'\u2580', U'\u2580', U'\u2580'},
    {"LowerHalf", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, U'\u2584', U'\u2584', U'\u2584'},
    {"LeftHalf", {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}, U'\u258C', U'\u258C', U'\u258C'},
    {"RightHalf", {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}, U'\u2590', U'\u2590', U'\u2590'},
    {"UpperLeftQuadrant", {0xF0, 0xF0, 0xF0, 0xF0, 0, 0, 0, 0}, U'\u2598', std::nullopt, U'\u2598'},
    {"AllButUpperLeft", {0x0F, 0x0F, 0x0F, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF}, U'\u259F', std::nullopt, U'\u259F'},
    {"UpperLeftSextant", {0xF0, 0xF0, 0xF0, 0, 0, 0, 0, 0}, std::nullopt, std::nullopt, U'\U0001FB00'},
};

// Each case drawn into its own cell, at a row and column of its own, so a
// cell found at the wrong place shows too.
TEST_P(SymbolSets, EachCellGetsItsBestSymbolAtItsPlace) {
  Picture picture;
  const auto placeOf = [](int i) { return std::pair{2 + 3 * i, 3 + 9 * i}; };
  for (int i = 0; i < static_cast<int>(std::size(kCells)); ++i) {
    const auto [row, column] = placeOf(i);
    for (int dy = 0; dy < 8; ++dy)
      for (int dx = 0; dx < 8; ++dx)
        if (kCells[i].rows[dy] & (0x80 >> dx)) picture.Set(column * 8 + dx, row * 8 + dy);
  }
  const picture_cells::Symbols symbols = picture_cells::ToSymbols(picture, kRows, GetParam());
  SCOPED_TRACE(Text(symbols));
  std::vector<bool> used(symbols.size(), false);
  for (int i = 0; i < static_cast<int>(std::size(kCells)); ++i) {
    const CellCase& cell = kCells[i];
    const auto [row, column] = placeOf(i);
    used[row * kColumns + column] = true;
    const std::optional<char32_t> expected = GetParam() == SymbolSet::Blocks        ? cell.blocks
                                             : GetParam() == SymbolSet::Cp437Blocks ? cell.cp437
                                                                                    : cell.sextants;
    if (expected) {
      EXPECT_EQ(At(symbols, row, column), *expected) << cell.name;
    }
  }
  for (std::size_t i = 0; i < symbols.size(); ++i)
    if (!used[i]) {
      EXPECT_EQ(symbols[i], U' ') << "row " << i / kColumns << ", column " << i % kColumns;
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, SymbolSets,
                         ::testing::Values(SymbolSet::Blocks, SymbolSet::Cp437Blocks, SymbolSet::Sextants),
                         [](const ::testing::TestParamInfo<SymbolSet>& param) { return SetName(param.param); });

// Where the picture lands on a screen of some height: as symbols, as sixels
// and as kitty's scaled image alike.
struct FitCase {
  int rows;
  int top, left, columns, height;  // the picture's cells
};

class Fitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fitting, SymbolsCoverThePictureCellsAndNothingElse) {
  const FitCase& fit = GetParam();
  const picture_cells::Symbols symbols = picture_cells::ToSymbols(FullInk(), fit.rows, SymbolSet::Blocks);
  ASSERT_EQ(symbols.size(), static_cast<std::size_t>(kColumns * fit.rows));
  SCOPED_TRACE(Text(symbols));
  for (int row = 0; row < fit.rows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const bool inside = row >= fit.top && row < fit.top + fit.height && column >= fit.left &&
                          column < fit.left + fit.columns;
      ASSERT_EQ(At(symbols, row, column), inside ? U'\u2588' : U' ') << "row " << row << ", column " << column;
    }
}

// Sixel: the cursor at the picture's top-left cell, then an image whose
// declared size is exactly those cells in pixels.
TEST_P(Fitting, SixelsStartAtThePicturesCellAndSpanItsCells) {
  const FitCase& fit = GetParam();
  Env env({"TERM=foot"});
  const std::string image = picture_cells::PixelImage(Fixture(), env.envp(), fit.rows, 10, 20);
  const std::string move = "\x1b[" + std::to_string(fit.top + 1) + ";" + std::to_string(fit.left + 1) + "H";
  ASSERT_TRUE(image.starts_with(move + "\x1bP")) << image.substr(0, 24);
  const std::size_t raster = image.find('"');
  ASSERT_NE(raster, std::string::npos);
  int aspectY = 0, aspectX = 0, width = 0, height = 0;
  ASSERT_EQ(std::sscanf(image.c_str() + raster, "\"%d;%d;%d;%d", &aspectY, &aspectX, &width, &height), 4);
  EXPECT_EQ(width, fit.columns * 10);
  // Sixels come in bands of six pixel rows: the last partial band is left off.
  EXPECT_LE(height, fit.height * 20);
  EXPECT_GT(height, fit.height * 20 - 6);
}

TEST_P(Fitting, KittyStartsAtThePicturesCellAndScalesToItsCells) {
  const FitCase& fit = GetParam();
  Env env({"TERM=xterm-kitty"});
  const std::string image = picture_cells::PixelImage(Fixture(), env.envp(), fit.rows, 10, 20);
  const std::string move = "\x1b[" + std::to_string(fit.top + 1) + ";" + std::to_string(fit.left + 1) + "H";
  ASSERT_TRUE(image.starts_with(move + "\x1b_G")) << image.substr(0, 24);
  const std::string cells = ",c=" + std::to_string(fit.columns) + ",r=" + std::to_string(fit.height) + ",";
  const std::string keys = image.substr(move.size(), image.find(';', move.size()) - move.size());
  EXPECT_NE(keys.find(cells), std::string::npos) << keys;
}

// The width is the whole number of columns nearest to 80 x rows / 25, so
// the shape stays the picture's; the blank columns split evenly, the odd
// one on the right.
INSTANTIATE_TEST_SUITE_P(Heights, Fitting,
                         ::testing::Values(FitCase{25, 0, 0, 80, 25}, FitCase{24, 0, 1, 77, 24},
                                           FitCase{20, 0, 8, 64, 20}, FitCase{12, 0, 21, 38, 12},
                                           FitCase{1, 0, 38, 3, 1}, FitCase{30, 2, 0, 80, 25}),
                         [](const ::testing::TestParamInfo<FitCase>& param) {
                           return std::to_string(param.param.rows) + "Rows";
                         });

// The picture's ink in its upper left quarter: on 24 rows 38 1/2 of the 77
// columns and 12 of the 24 rows, right of the one blank column.
TEST(PictureSymbols, On24RowsTheUpperLeftQuarterStaysInItsPlace) {
  Picture picture;
  for (int y = 0; y < Picture::kHeight / 2; ++y)
    for (int x = 0; x < Picture::kWidth / 2; ++x) picture.Set(x, y);
  const picture_cells::Symbols symbols = picture_cells::ToSymbols(picture, 24, SymbolSet::Blocks);
  SCOPED_TRACE(Text(symbols));
  for (int row = 0; row < 24; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const char32_t expected = row >= 12 || column == 0 || column > 39 ? U' '
                                : column == 39                         ? U'\u258C'
                                                                       : U'\u2588';
      ASSERT_EQ(At(symbols, row, column), expected) << "row " << row << ", column " << column;
    }
}

struct PixelsCase {
  const char* name;
  std::vector<const char*> env;
  Pixels pixels;
};

class DetectPixels : public ::testing::TestWithParam<PixelsCase> {};

// The image itself is there exactly when pixels are: nothing reaches a
// multiplexer that would print it as text.
TEST_P(DetectPixels, FromTheEnvironmentPassedIn) {
  const PixelsCase& c = GetParam();
  Env env(c.env);
  EXPECT_EQ(static_cast<int>(picture_cells::DetectPixels(env.envp())), static_cast<int>(c.pixels));
  const std::string image = picture_cells::PixelImage(Fixture(), env.envp(), kRows, 10, 20);
  switch (c.pixels) {
    case Pixels::None: EXPECT_EQ(image, ""); break;
    case Pixels::Sixel: EXPECT_TRUE(image.starts_with("\x1b[1;1H\x1bP")) << image.substr(0, 24); break;
    case Pixels::Kitty: EXPECT_TRUE(image.starts_with("\x1b[1;1H\x1b_G")) << image.substr(0, 24); break;
  }
}

// The variables a multiplexer passes on from the outer terminal would each
// give pixels on their own: the Outside cases show it.
INSTANTIATE_TEST_SUITE_P(
    Environments, DetectPixels,
    ::testing::Values(
        PixelsCase{"Empty", {}, Pixels::None},
        PixelsCase{"PlainXterm", {"TERM=xterm-256color"}, Pixels::None},
        PixelsCase{"Kitty", {"TERM=xterm-kitty"}, Pixels::Kitty},
        PixelsCase{"Foot", {"TERM=foot"}, Pixels::Sixel},
        PixelsCase{"Mlterm", {"TERM=mlterm"}, Pixels::Sixel},
        PixelsCase{"WezTermOutside", {"TERM=xterm-256color", "TERM_PROGRAM=WezTerm"}, Pixels::Sixel},
        PixelsCase{"KonsoleOutside", {"TERM=xterm-256color", "KONSOLE_VERSION=220401"}, Pixels::Sixel},
        PixelsCase{"TmuxInWezTerm", {"TERM=xterm-256color", "TMUX=/tmp/tmux-0/default,42,0", "TERM_PROGRAM=WezTerm"},
                   Pixels::None},
        PixelsCase{"ScreenInKonsole", {"TERM=xterm-256color", "STY=42.pts-0.host", "KONSOLE_VERSION=220401"},
                   Pixels::None},
        PixelsCase{"ScreenTermInKonsole", {"TERM=screen.xterm-256color", "KONSOLE_VERSION=220401"}, Pixels::None},
        PixelsCase{"TmuxTermInWezTerm", {"TERM=tmux-256color", "TERM_PROGRAM=WezTerm"}, Pixels::None},
        PixelsCase{"TmuxInKitty", {"TERM=xterm-kitty", "TMUX=/tmp/tmux-0/default,42,0", "KITTY_WINDOW_ID=1"},
                   Pixels::None},
        PixelsCase{"EmptyTmuxVariable", {"TERM=xterm-kitty", "TMUX="}, Pixels::None},
        PixelsCase{"TmuxSettingOutsideTmux", {"TERM=xterm-kitty", "TMUX_TMPDIR=/tmp"}, Pixels::Kitty}),
    [](const ::testing::TestParamInfo<PixelsCase>& param) { return std::string(param.param.name); });

}  // namespace
