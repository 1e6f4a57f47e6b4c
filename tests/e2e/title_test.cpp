// The title picture in a terminal without image support: Unicode block and
// sextant symbols over the screen, gone again after one key.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

namespace {

using ptyterm::PtyTerminal;

// Code page 437's own block glyphs: a picture may use them, a text screen may too.
bool IsCp437Block(char32_t ch) {
  return ch == U'\u2580' || ch == U'\u2584' || ch == U'\u2588' || ch == U'\u258C' || ch == U'\u2590';
}

TEST(Title, PictureOfSymbolsThenTheSelectorAfterAKey) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  ASSERT_TRUE(t.WaitUntil([&] { return e2e::PictureSymbolCells(t) >= 40; })) << t.ScreenText();
  ASSERT_TRUE(t.PumpUntilQuiet(50));
  SCOPED_TRACE(t.ScreenText());
  EXPECT_FALSE(t.CursorVisible());
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const ptyterm::Cell c = t.CellAt(row, column);
      ASSERT_TRUE(c.ch == U' ' || e2e::IsPictureSymbol(c.ch) || IsCp437Block(c.ch))
          << "(" << row << "," << column << ") holds '" << c.text << "'";
      if (c.ch != U' ') {
        EXPECT_EQ(c.fg, 15) << "(" << row << "," << column << ")";
        EXPECT_EQ(c.bg, 0) << "(" << row << "," << column << ")";
      }
    }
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
  ASSERT_TRUE(t.PumpUntilQuiet(50));
  EXPECT_EQ(e2e::PictureSymbolCells(t), 0) << "part of the picture is left over";
}

TEST(Title, SkippedWhenAFontIsMissing) {
  e2e::Launch launch;
  launch.env = {{"CARDOLOG_GOTHIC_FONT", "/nonexistent/gothiceng.jhf"}};
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  ASSERT_TRUE(t.WaitForText("\u25BACARDS.SET")) << t.ScreenText();
  EXPECT_EQ(e2e::PictureSymbolCells(t), 0);
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("Quit CARDOLOG")) << "the key went to the title:\n" << t.ScreenText();
}

}  // namespace
