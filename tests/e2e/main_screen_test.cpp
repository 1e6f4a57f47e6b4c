// SPDX-License-Identifier: MIT
// The main screen, the light bar and the farewell as a user's terminal shows
// them under TERM=xterm-256color, where PC colours arrive as indices 0..15.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using ptyterm::Cell;
using ptyterm::PtyTerminal;
using ptyterm::ScreenShot;

// Terminal indices of the PC colours the main screen uses.
constexpr int kBlack = 0, kBlue = 4, kCyan = 6, kLightGrey = 7, kYellow = 11, kWhite = 15;

std::string Describe(const Cell& c) {
  return "'" + c.text + "' fg " + std::to_string(c.fg) + " bg " + std::to_string(c.bg);
}

// Every cell of the rectangle has these colours.
template <typename Screen>
::testing::AssertionResult Colours(const Screen& screen, int top, int left, int bottom, int right, int fg, int bg) {
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column) {
      const Cell c = screen.CellAt(row, column);
      if (c.fg != fg || c.bg != bg)
        return ::testing::AssertionFailure() << "cell (" << row << "," << column << ") is " << Describe(c)
                                             << ", wanted fg " << fg << " bg " << bg;
    }
  return ::testing::AssertionSuccess();
}

std::string Repeat(const std::string& glyph, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}

template <typename Screen>
std::string Text(const Screen& screen, int row, int from, int to) {
  std::string out;
  for (int column = from; column <= to; ++column) out += screen.CellAt(row, column).text;
  return out;
}

// The menu row (11..18) whose interior is black on light grey, or 0 when
// there is not exactly one.
int BarRow(const PtyTerminal& term) {
  int found = 0;
  for (int row = 11; row <= 18; ++row) {
    if (!Colours(term, row, 21, row, 58, kBlack, kLightGrey)) continue;
    if (found != 0) return 0;
    found = row;
  }
  return found;
}

class MainScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(e2e::WaitForMainScreen(term(), &why)) << why;
  }
  PtyTerminal& term() { return *session_.term; }

 private:
  e2e::Session session_;
};

TEST_F(MainScreen, ShowsHeaderMenuBarAndShadows) {
  PtyTerminal& t = term();
  SCOPED_TRACE(t.ScreenText());
  // Light grey background with nothing on it outside the windows.
  EXPECT_TRUE(Colours(t, 1, 1, 2, 80, kBlack, kLightGrey));
  EXPECT_TRUE(Colours(t, 21, 1, 25, 80, kBlack, kLightGrey));
  EXPECT_EQ(Text(t, 1, 1, 80), std::string(80, ' '));

  // Header: rows 3-6, columns 20-59, yellow on cyan, single-vertical double-horizontal frame.
  EXPECT_TRUE(Colours(t, 3, 20, 6, 59, kYellow, kCyan));
  EXPECT_EQ(Text(t, 3, 20, 22), "╒══");
  EXPECT_EQ(Text(t, 3, 57, 59), "══╕");
  EXPECT_EQ(Text(t, 6, 20, 21), "╘═");
  EXPECT_EQ(Text(t, 6, 58, 59), "═╛");
  EXPECT_EQ(Text(t, 4, 20, 59), "│            CARDOLOG v2.01            │");
  EXPECT_EQ(Text(t, 5, 20, 59), "│" + std::string(38, ' ') + "│");

  // Menu: rows 10-19, columns 20-59, white on blue, its title on the top frame.
  EXPECT_EQ(Text(t, 10, 20, 59), "╒═══════════ [ MAIN MENU ] ════════════╕");
  EXPECT_TRUE(Colours(t, 10, 20, 10, 59, kWhite, kBlue));
  const std::vector<std::string> items = {"Add Cards to Set(s)", "Create a New Set",     "Edit Card or Cards",
                                          "Information Menu",    "Printer Reports Menu", "Load a New File",
                                          "Utilities Menu",      "Quit CARDOLOG"};
  for (int i = 1; i <= 8; ++i) {
    const std::string& item = items[static_cast<std::size_t>(i - 1)];
    const int start = 40 - static_cast<int>(item.size()) / 2;
    EXPECT_EQ(Text(t, 10 + i, start, start + static_cast<int>(item.size()) - 1), item) << "item " << i;
    EXPECT_EQ(t.CellAt(10 + i, 20).text, "│");
    EXPECT_EQ(t.CellAt(10 + i, 59).text, "│");
  }
  EXPECT_TRUE(Colours(t, 12, 20, 19, 59, kWhite, kBlue));
  EXPECT_EQ(Text(t, 19, 20, 59), "╘" + Repeat("═", 38) + "╛");

  // The bar covers the interior of item 1's row, frame columns excluded.
  EXPECT_EQ(BarRow(t), 11);
  EXPECT_TRUE(Colours(t, 11, 20, 11, 20, kWhite, kBlue));
  EXPECT_TRUE(Colours(t, 11, 59, 11, 59, kWhite, kBlue));

  // Shadows on the right: two columns beside, one row below, shifted by two.
  for (const int top : {3, 10}) {
    const int bottom = top == 3 ? 6 : 19;
    SCOPED_TRACE("window at row " + std::to_string(top));
    EXPECT_TRUE(Colours(t, top + 1, 60, bottom + 1, 61, kBlack, kBlack));
    EXPECT_TRUE(Colours(t, bottom + 1, 22, bottom + 1, 61, kBlack, kBlack));
    EXPECT_TRUE(Colours(t, top, 60, top, 61, kBlack, kLightGrey));
    EXPECT_TRUE(Colours(t, bottom + 1, 20, bottom + 1, 21, kBlack, kLightGrey));
  }
}

TEST_F(MainScreen, BarFollowsArrowsPlusMinusAndDigits) {
  struct Step {
    const char* what;
    std::function<void(PtyTerminal&)> press;
    int barRow;
  };
  const std::vector<Step> steps = {
      {"Down", [](PtyTerminal& t) { t.PressKey(VTERM_KEY_DOWN); }, 12},
      {"+", [](PtyTerminal& t) { t.TypeChar('+'); }, 13},
      {"Up", [](PtyTerminal& t) { t.PressKey(VTERM_KEY_UP); }, 12},
      {"-", [](PtyTerminal& t) { t.TypeChar('-'); }, 11},
      {"Up on item 1 wraps", [](PtyTerminal& t) { t.PressKey(VTERM_KEY_UP); }, 18},
      {"Down on item 8 wraps", [](PtyTerminal& t) { t.PressKey(VTERM_KEY_DOWN); }, 11},
      {"2", [](PtyTerminal& t) { t.TypeChar('2'); }, 12},
      {"6", [](PtyTerminal& t) { t.TypeChar('6'); }, 13},
      {"8", [](PtyTerminal& t) { t.TypeChar('8'); }, 12},
      {"4", [](PtyTerminal& t) { t.TypeChar('4'); }, 11},
      {"Right", [](PtyTerminal& t) { t.PressKey(VTERM_KEY_RIGHT); }, 12},
      {"Left", [](PtyTerminal& t) { t.PressKey(VTERM_KEY_LEFT); }, 11},
      {"x and F1 do nothing, then Down", [](PtyTerminal& t) {
         t.TypeChar('x');
         t.PressFunctionKey(1);
         t.PressKey(VTERM_KEY_DOWN);
       }, 12},
  };
  PtyTerminal& t = term();
  int previous = 11;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.press(t);
    t.WaitUntil([&] { return BarRow(t) == step.barRow; });
    ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
    ASSERT_EQ(BarRow(t), step.barRow) << t.ScreenText();
    if (previous != step.barRow) {
      EXPECT_TRUE(Colours(t, previous, 20, previous, 59, kWhite, kBlue));
    }
    previous = step.barRow;
  }
}

// The farewell in the given screen, its top frame line at row top.
void ExpectFarewell(const ScreenShot& s, int top) {
  SCOPED_TRACE(s.Text());
  EXPECT_TRUE(Colours(s, top, 16, top + 6, 67, kBlack, kLightGrey));
  EXPECT_TRUE(Colours(s, top, 1, top + 6, 15, kWhite, kBlue));
  EXPECT_TRUE(Colours(s, top, 68, top + 6, 80, kWhite, kBlue));
  EXPECT_EQ(s.CellAt(top, 16).text, "╔");
  EXPECT_EQ(s.CellAt(top, 67).text, "╗");
  EXPECT_EQ(s.CellAt(top + 6, 16).text, "╚");
  EXPECT_EQ(s.CellAt(top + 6, 67).text, "╝");
  EXPECT_EQ(s.CellAt(top + 3, 16).text, "║");
  EXPECT_EQ(Text(s, top + 2, 28, 56), "Thank you for using CARDOLOG!");
}

struct QuitCase {
  const char* name;
  std::function<void(PtyTerminal&)> quit;
};

class Quitting : public MainScreen, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(Quitting, ShowsFarewellAndLeavesItOnTheScreen) {
  PtyTerminal& t = term();
  GetParam().quit(t);
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running; the terminal shows:\n" << t.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);

  // The last picture of the program's own screen.
  ASSERT_TRUE(t.AltScreenAtLeave().has_value());
  const ScreenShot& alt = *t.AltScreenAtLeave();
  ExpectFarewell(alt, 9);
  // Row 25 is left out: curses clears the last line in the terminal's
  // default colours as it gives the terminal back.
  EXPECT_TRUE(Colours(alt, 1, 1, 8, 80, kWhite, kBlue));
  EXPECT_TRUE(Colours(alt, 16, 1, 24, 80, kWhite, kBlue));

  // What stays after the end: the same picture on the normal screen, which
  // may have scrolled by the last line end; the cursor shows again.
  EXPECT_FALSE(t.OnAltScreen());
  EXPECT_TRUE(t.CursorVisible());
  const ScreenShot after = t.Snapshot();
  const int row = after.FindRow("Thank you for using CARDOLOG!");
  ASSERT_TRUE(row == 11 || row == 10) << after.Text();
  ExpectFarewell(after, row - 2);
  const int shift = row - 11;
  EXPECT_TRUE(Colours(after, 1, 1, 8 + shift, 80, kWhite, kBlue));
  EXPECT_TRUE(Colours(after, 16 + shift, 1, 25 + shift, 80, kWhite, kBlue));
}

void PressEsc(PtyTerminal& t) { t.PressKey(VTERM_KEY_ESCAPE); }
void TakeQuitItem(PtyTerminal& t) {
  t.PressKey(VTERM_KEY_UP);
  t.PressKey(VTERM_KEY_ENTER);
}
std::string QuitCaseName(const ::testing::TestParamInfo<QuitCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(MainMenu, Quitting,
                         ::testing::Values(QuitCase{"Esc", PressEsc}, QuitCase{"QuitItem", TakeQuitItem}),
                         QuitCaseName);

}  // namespace
