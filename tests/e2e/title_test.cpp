// SPDX-License-Identifier: MIT
// The title picture in a terminal without image support: Unicode block
// symbols over the screen, gone again after one key. Which symbols depends
// on what the terminal's font is known to have.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "e2e_support.h"
#include "long_runs.h"

namespace {

using ptyterm::PtyTerminal;

// Code page 437's own block glyphs: a picture may use them, a text screen may too.
bool IsCp437Block(char32_t ch) {
  return ch == U'\u2580' || ch == U'\u2584' || ch == U'\u2588' || ch == U'\u258C' || ch == U'\u2590' ||
         (ch >= U'\u2591' && ch <= U'\u2593');
}

bool IsSextant(char32_t ch) { return ch >= U'\U0001FB00' && ch <= U'\U0001FB3B'; }

bool IsDefaultSymbol(char32_t ch) { return (e2e::IsPictureSymbol(ch) && !IsSextant(ch)) || IsCp437Block(ch); }
bool IsBlockOrSextant(char32_t ch) { return e2e::IsPictureSymbol(ch) || IsCp437Block(ch); }

int CellsWhere(const PtyTerminal& t, bool (*holds)(char32_t)) {
  int n = 0;
  for (int row = 1; row <= t.Rows(); ++row)
    for (int column = 1; column <= t.Columns(); ++column) n += holds(t.CellAt(row, column).ch);
  return n;
}

struct TitleCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> env;
  bool (*ink)(char32_t);  // the glyphs the picture may use besides the space
  bool sextants;          // some of them are sextants
  int inkColour;
  bool inkBold;  // a bright white where the terminal has only eight colours
};

class Title : public ::testing::TestWithParam<TitleCase> {};

TEST_P(Title, PictureOfSymbolsThenTheSelectorAfterAKey) {
  const TitleCase& c = GetParam();
  e2e::Launch launch;
  launch.env = c.env;
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  // Dozens of cells in the large letters alone.
  ASSERT_TRUE(t.WaitUntil([&] { return CellsWhere(t, c.ink) >= 40; })) << t.ScreenText();
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  SCOPED_TRACE(t.ScreenText());
  EXPECT_FALSE(t.CursorVisible());
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const ptyterm::Cell cell = t.CellAt(row, column);
      ASSERT_TRUE(cell.ch == U' ' || c.ink(cell.ch)) << "(" << row << "," << column << ") holds '" << cell.text << "'";
      if (cell.ch != U' ') {
        EXPECT_EQ(cell.fg, c.inkColour) << "(" << row << "," << column << ")";
        EXPECT_EQ(cell.bold, c.inkBold) << "(" << row << "," << column << ")";
        EXPECT_EQ(cell.bg, 0) << "(" << row << "," << column << ")";
      }
    }
  EXPECT_EQ(CellsWhere(t, IsSextant) > 0, c.sextants);
  // The large name's cells start at pixel row 24, cell row 4; its letters'
  // ink ends above the cells' last (blank) font row, in cell row 11.
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(t.RowText(row), std::string(80, ' ')) << "row " << row;
  for (int row = 4; row <= 11; ++row) {
    int symbols = 0;
    for (int column = 1; column <= 80; ++column) symbols += t.CellAt(row, column).ch != U' ';
    EXPECT_GE(symbols, 10) << "row " << row;
  }
  EXPECT_EQ(t.FindRow("Please select the set"), 0) << "the selector came before a key";

  t.TypeChar(' ');
  ASSERT_TRUE(t.WaitForText("\u25BACARDS.SET"));
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  // The selector's screen has no block glyphs of its own.
  EXPECT_EQ(CellsWhere(t, c.ink), 0) << "part of the picture is left over:\n" << t.ScreenText();
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Title,
    ::testing::Values(
        TitleCase{"BlocksAndQuadrants", {}, IsDefaultSymbol, false, 15, false},
        TitleCase{"SextantsAsked", {{"CARDOLOG_SYMBOLS", "sextant"}}, IsBlockOrSextant, true, 15, false},
        // The console font has no sextants, whatever is asked for.
        TitleCase{"LinuxConsole", {{"TERM", "linux"}, {"CARDOLOG_SYMBOLS", "sextant"}}, IsCp437Block, false, 7, true},
        // The outer terminal's variables would ask for sixels; tmux would print them as text.
        TitleCase{"InsideTmux",
                  {{"TMUX", "/tmp/tmux-1000/default,4242,0"}, {"TERM_PROGRAM", "WezTerm"}},
                  IsDefaultSymbol,
                  false,
                  15,
                  false}),
    [](const ::testing::TestParamInfo<TitleCase>& param) { return std::string(param.param.name); });

// No picture, and the first key is the file selector's.
void StartsAtTheSelector(PtyTerminal& t) {
  ASSERT_TRUE(t.WaitForText("\u25BACARDS.SET")) << t.ScreenText();
  EXPECT_EQ(e2e::PictureSymbolCells(t), 0);
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("Quit CARDOLOG")) << "the key went to the title:\n" << t.ScreenText();
}

// Without a font or without the picture library (here a file of that name
// that is no library, found first) the program starts at the file selector,
// and the first key is the selector's.
TEST(TitleSkipped, WhenAFontOrThePictureLibraryIsMissing) {
  e2e::TempDir libraries;
  e2e::WriteFile(libraries.path + "/libchafa.so.0", "not a library\n");
  struct Case {
    const char* what;
    std::pair<std::string, std::string> env;
  };
  for (const Case& c : {Case{"no font", {"CARDOLOG_GOTHIC_FONT", "/nonexistent/gothiceng.jhf"}},
                        Case{"no picture library", {"LD_LIBRARY_PATH", libraries.path}}}) {
    SCOPED_TRACE(c.what);
    e2e::Launch launch;
    launch.env = {c.env};
    e2e::Session session(launch);
    PtyTerminal& t = *session.term;
    ASSERT_NO_FATAL_FAILURE(StartsAtTheSelector(t));
  }
}

// A run with env that starts at the file selector, says nothing on stderr
// before the end and quits with status 0: what it said after the end.
std::string SaidAfterTheEnd(const std::pair<std::string, std::string>& env, const std::string& logs) {
  e2e::Launch launch;
  launch.env = {env};
  launch.stderrFile = logs + "/stderr";
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  StartsAtTheSelector(t);
  if (::testing::Test::HasFatalFailure()) return {};
  EXPECT_EQ(e2e::ReadFile(logs + "/stderr"), "") << "said before the end";
  t.PressKey(VTERM_KEY_ESCAPE);
  const auto status = t.WaitForExit();
  EXPECT_TRUE(status.has_value()) << t.ScreenText();
  if (status.has_value()) {
    EXPECT_EQ(status->code, 0);
  }
  return e2e::ReadFile(logs + "/stderr");
}

// As for a font: the reason, from the loader, after the end and not before.
TEST(TitleSkipped, WithoutThePictureLibraryItSaysWhyAfterTheEnd) {
  e2e::TempDir libraries;
  const std::string library = libraries.path + "/libchafa.so.0";
  e2e::WriteFile(library, "not a library\n");
  const std::string said = SaidAfterTheEnd({"LD_LIBRARY_PATH", libraries.path}, libraries.path);
  EXPECT_EQ(said.rfind("cardolog: no title screen: cannot load the picture library ", 0), 0u) << said;
  EXPECT_NE(said.find(library), std::string::npos) << "the loader names the file it refused: " << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

struct FontCase {
  const char* name;
  const char* variable;
  std::string path;     // relative: a file written before the start, beside the log
  std::string content;  // the relative path's bytes
  std::string why;
};

class UnreadableFont : public ::testing::TestWithParam<FontCase> {};

// The run goes on without the title, and says after the end which font it
// could not read and why, so that a user knows what to install.
TEST_P(UnreadableFont, SkipsTheTitleAndSaysWhichFileAndWhyAfterTheEnd) {
  const FontCase& c = GetParam();
  e2e::TempDir logs;
  const std::string path = c.path[0] == '/' ? c.path : logs.path + "/" + c.path;
  if (c.path[0] != '/') e2e::WriteFile(path, c.content);
  EXPECT_EQ(SaidAfterTheEnd({c.variable, path}, logs.path),
            "cardolog: no title screen: cannot read the font " + path + ": " + c.why + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, UnreadableFont,
    ::testing::Values(
        FontCase{"GothicMissing", "CARDOLOG_GOTHIC_FONT", "/nonexistent/gothiceng.jhf", "",
                 "No such file or directory"},
        FontCase{"BitmapMissing", "CARDOLOG_BITMAP_FONT", "/nonexistent/lat1-08.psf.gz", "",
                 "No such file or directory"},
        FontCase{"BitmapNotAFont", "CARDOLOG_BITMAP_FONT", "font.psf", "not a font at all\n",
                 "not a PSF console font"},
        FontCase{"GothicNotAFont", "CARDOLOG_GOTHIC_FONT", "font.jhf", "not a font at all\n",
                 "not a Hershey font (.jhf)"},
        // A PSF1 font of 256 glyphs 8 wide and 16 high, all blank.
        FontCase{"BitmapOfAnotherSize", "CARDOLOG_BITMAP_FONT", "font16.psf",
                 std::string("\x36\x04\x00\x10", 4) + std::string(256 * 16, '\0'), "not an 8 x 8 font"}),
    [](const ::testing::TestParamInfo<FontCase>& param) { return std::string(param.param.name); });

}  // namespace
