// SPDX-License-Identifier: MIT
// The main screen on terminals that show fewer colours than the PC had, and
// at the original display's pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "e2e_support.h"

namespace {

using ptyterm::Cell;
using ptyterm::PtyTerminal;

std::string Describe(const Cell& c) {
  return "'" + c.text + "' fg " + std::to_string(c.fg) + " bg " + std::to_string(c.bg) +
         (c.bold ? " bold" : "") + (c.reverse ? " reverse" : "");
}

// Under an 8-colour TERM a bright foreground is its dark colour in bold, and
// the PC's blue-green-red order still becomes the terminal's red-green-blue.
TEST(EightColours, BrightForegroundsAreBold) {
  e2e::Launch launch;
  launch.env = {{"TERM", "xterm"}};
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  struct Expected {
    const char* what;
    int row, column;
    const char* text;
    int fg, bg;
    bool bold;
  };
  const std::vector<Expected> cells = {
      {"header text, yellow on cyan", 4, 33, "C", 3, 6, true},
      {"header frame", 3, 20, "╒", 3, 6, true},
      {"menu item, white on blue", 12, 32, "C", 7, 4, true},
      {"menu title", 10, 32, " ", 7, 4, true},
      {"bar, black on light grey", 11, 31, "A", 0, 7, false},
      {"screen, black on light grey", 1, 1, " ", 0, 7, false},
      {"shadow, black", 20, 30, " ", 0, 0, false},
  };
  for (const Expected& e : cells) {
    const Cell c = t.CellAt(e.row, e.column);
    EXPECT_EQ(c.text, e.text) << e.what;
    EXPECT_TRUE(c.fg == e.fg && c.bg == e.bg && c.bold == e.bold)
        << e.what << ": " << Describe(c) << "\n" << t.ScreenText();
  }
}

// NO_COLOR: no colour at all; the bar shows as reverse video, as the PC's
// monochrome adapter shows black on light grey.
TEST(NoColor, BarIsReverseVideoAndNoCellHasAColour) {
  e2e::Launch launch;
  launch.env = {{"NO_COLOR", "1"}};
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const Cell c = t.CellAt(row, column);
      ASSERT_TRUE(c.fg == -1 && c.bg == -1) << "(" << row << "," << column << ") " << Describe(c);
    }
  for (int column = 21; column <= 58; ++column) {
    EXPECT_TRUE(t.CellAt(11, column).reverse) << "bar column " << column;
    EXPECT_FALSE(t.CellAt(12, column).reverse) << "item 2 column " << column;
  }
  EXPECT_FALSE(t.CellAt(11, 20).reverse) << "the frame is not part of the bar";
  t.PressKey(VTERM_KEY_DOWN);
  EXPECT_TRUE(t.WaitUntil([&] { return t.CellAt(12, 40).reverse && !t.CellAt(11, 40).reverse; }))
      << "the bar did not move to item 2";
}

// At the default pace the program ends on the same screen as at full speed,
// and the farewell is complete when the program leaves the terminal.
TEST(DefaultPace, ReachesTheSameMainScreenAndFarewell) {
  e2e::Launch launch;
  launch.paced = true;
  e2e::Session paced(launch);
  e2e::Session fast;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(*fast.term, &why)) << why;
  PtyTerminal& t = *paced.term;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  // At the display's pace the program sleeps between frames: the screen it
  // ends on is the condition.
  EXPECT_TRUE(t.WaitUntil([&] { return t.Snapshot().cells == fast.term->Snapshot().cells; })) << t.ScreenText();

  t.PressKey(VTERM_KEY_ESCAPE);
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  ASSERT_TRUE(t.AltScreenAtLeave().has_value());
  EXPECT_EQ(t.AltScreenAtLeave()->FindRow("Thank you for using CARDOLOG!"), 11) << t.AltScreenAtLeave()->Text();
}

// Terminals whose description has padding (vt100, vt102) or automatic
// margins without the delayed wrap (ansi) show the main screen as
// xterm-256color does: the same glyphs in every cell, no padding mark on
// the screen, and the bottom-right cell as grey as the rest of the frame.
TEST(OtherTerminals, ShowTheMainScreenAsXtermDoes) {
  e2e::Session reference;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(*reference.term, &why)) << why;
  ASSERT_TRUE(reference.term->PumpUntilQuiet(100));
  const ptyterm::ScreenShot want = reference.term->Snapshot();
  for (const char* term : {"vt100", "vt102", "ansi"}) {
    SCOPED_TRACE(term);
    e2e::Launch launch;
    launch.env = {{"TERM", term}};
    e2e::Session session(launch);
    PtyTerminal& t = *session.term;
    ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
    ASSERT_TRUE(t.PumpUntilQuiet(100));
    const ptyterm::ScreenShot got = t.Snapshot();
    int wrong = 0;
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        if (got.CellAt(row, column).text != want.CellAt(row, column).text) ++wrong;
    EXPECT_EQ(wrong, 0) << got.Text();
    EXPECT_EQ(got.Text().find("$<"), std::string::npos) << got.Text();
    if (std::string(term) == "ansi") {
      EXPECT_EQ(got.CellAt(25, 80).bg, want.CellAt(25, 80).bg) << Describe(got.CellAt(25, 80));
      EXPECT_EQ(got.CellAt(25, 79).bg, want.CellAt(25, 79).bg) << Describe(got.CellAt(25, 79));
    }
  }
}

// Padding in a description is for a real slow line without flow control:
// on a pty, and on vt100's and vt102's XON/XOFF lines, none goes out, where
// tputs at the pty's 38400 baud sends it as NUL bytes.
TEST(OtherTerminals, SendNoPaddingBytes) {
  for (const char* term : {"vt100", "vt102"}) {
    SCOPED_TRACE(term);
    e2e::Launch launch;
    launch.env = {{"TERM", term}};
    launch.keepOutput = true;
    e2e::Session session(launch);
    PtyTerminal& t = *session.term;
    std::string why;
    ASSERT_TRUE(e2e::OpenAddCards(t, &why)) << why;
    t.TypeText("5\rX\r");
    ASSERT_TRUE(t.WaitForText("Quit CARDOLOG")) << t.ScreenText();
    t.PressKey(VTERM_KEY_DOWN);
    t.PressKey(VTERM_KEY_UP);
    t.PressKey(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(t.WaitForExit().has_value());
    EXPECT_EQ(std::count(t.Output().begin(), t.Output().end(), '\0'), 0) << "of " << t.Output().size() << " bytes";
  }
}

// The rows a terminal that wraps as soon as its last column is written
// (TERM=ansi: automatic margins without the delayed wrap) shows for bytes
// written from the start of a line; escape sequences move nothing here.
std::vector<std::string> RowsWrappingAtOnce(std::string_view bytes, int columns) {
  std::vector<std::string> rows(1);
  int column = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1b) {
      if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
        i += 2;
        while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7e)) ++i;
      } else {
        ++i;
      }
    } else if (byte == '\r') {
      column = 0;
    } else if (byte == '\n') {
      rows.emplace_back();
    } else if (byte >= 0x20 && (byte & 0xC0) != 0x80) {
      if (column == columns) {
        rows.emplace_back();
        column = 0;
      }
      rows.back().push_back(static_cast<char>(byte));
      ++column;
      if (column == columns) {  // the wrap comes at once, not with the next character
        rows.emplace_back();
        column = 0;
      }
    } else if ((byte & 0xC0) == 0x80) {
      rows.back().push_back(static_cast<char>(byte));
    }
  }
  return rows;
}

// The last screen printed after the end stays one terminal row per screen
// row there too, not double spaced.
TEST(OtherTerminals, TheScreenAfterTheEndIsExactWhereTheLastColumnWraps) {
  e2e::Launch launch;
  launch.env = {{"TERM", "ansi"}};
  launch.keepOutput = true;
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  t.PressKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.WaitForExit().has_value());
  const std::string& out = t.Output();
  const std::size_t leave = out.rfind("\x1b[?2004l");
  ASSERT_NE(leave, std::string::npos);
  const std::vector<std::string> rows = RowsWrappingAtOnce(std::string_view(out).substr(leave), 80);
  const int farewell = [&] {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].find("Thank you for using CARDOLOG!") != std::string::npos) return static_cast<int>(i);
    return -1;
  }();
  ASSERT_GE(farewell, 0);
  // The farewell's own rows, from the screen after the end as a terminal
  // with the delayed wrap shows it, follow each other there as well.
  const int shown = t.FindRow("Thank you for using CARDOLOG!");
  ASSERT_GT(shown, 1);
  for (int offset = -1; offset <= 1; ++offset)
    EXPECT_EQ(rows[static_cast<std::size_t>(farewell + offset)], t.RowText(shown + offset)) << "row " << offset;
}

// A UTF-8 locale that is named but not installed (a container's LANG):
// the frames are still drawn in UTF-8, and nothing is said about it.
TEST(UninstalledLocale, StillDrawsTheFramesInUtf8) {
  e2e::TempDir logs;
  e2e::Launch launch;
  launch.env = {{"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", "xx_XX.UTF-8"}};
  launch.stderrFile = logs.path + "/stderr";
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  EXPECT_EQ(t.CellAt(3, 20).text, "╒") << t.ScreenText();
  t.PressKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.WaitForExit().has_value());
  std::ifstream in(launch.stderrFile);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "");
}

}  // namespace
