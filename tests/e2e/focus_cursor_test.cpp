// SPDX-License-Identifier: MIT
// The terminal's cursor after every step of a walk through the screens: on
// the first cell of the light bar, on the file selector's pointer, at the
// input position of a typed line, on a message window's key prompt. Screen
// readers and magnifiers follow it; under vt100, which cannot hide it,
// everyone sees it. Hidden or shown, it is where the eyes should be.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "e2e_support.h"

namespace {

using ptyterm::PtyTerminal;

struct Step {
  const char* screen;                    // where the walk is after the key
  std::function<void(PtyTerminal&)> key;  // what the user does
  int row, column;                       // the focus cell, from 1
  bool cursorShown;
};

std::function<void(PtyTerminal&)> Key(VTermKey key) {
  return [key](PtyTerminal& t) { t.PressKey(key); };
}
std::function<void(PtyTerminal&)> Type(std::string text) {
  return [text](PtyTerminal& t) { t.TypeText(text); };
}
std::function<void(PtyTerminal&)> Nothing() {
  return [](PtyTerminal&) {};
}

// The main menu's bar starts at column 21 on rows 11-18; the Information
// menu's at column 26 from row 13; the Edit Card window's own menu at column
// 3 from row 3. Edit Card asks on row 18 from column 16, Add Cards on row 13
// from column 5 ("Number --> " is 11 cells).
const Step kWalk[] = {
    {"main menu, item 1", Nothing(), 11, 21, false},
    {"main menu, item 2", Key(VTERM_KEY_DOWN), 12, 21, false},
    {"main menu, item 3", Key(VTERM_KEY_DOWN), 13, 21, false},
    {"main menu, item 4", Key(VTERM_KEY_DOWN), 14, 21, false},
    {"Information menu, item 1", Key(VTERM_KEY_ENTER), 13, 26, false},
    {"Information menu, item 2", Key(VTERM_KEY_DOWN), 14, 26, false},
    {"Information menu, item 1 again", Key(VTERM_KEY_UP), 13, 26, false},
    {"Version Information's key prompt", Key(VTERM_KEY_ENTER), 21, 53, false},
    {"back in the Information menu", Type(" "), 13, 26, false},
    {"main menu, item 4 again", Key(VTERM_KEY_ESCAPE), 14, 21, false},
    {"main menu, Edit Card", Key(VTERM_KEY_UP), 13, 21, false},
    {"Edit Card's prompt", Key(VTERM_KEY_ENTER), 18, 36, false},
    {"Edit Card, a digit typed", Type("5"), 18, 37, false},
    {"Edit Card's menu, Lower Count", Key(VTERM_KEY_ENTER), 4, 3, false},
    {"Edit Card's menu, Raise Count", Key(VTERM_KEY_UP), 3, 3, false},
    {"the card count's key prompt", Key(VTERM_KEY_ENTER), 16, 11, false},
    {"main menu, back on Edit Card", Type(" "), 13, 21, false},
    {"main menu, item 2 again", Key(VTERM_KEY_UP), 12, 21, false},
    {"main menu, item 1 again", Key(VTERM_KEY_UP), 11, 21, false},
    {"Add Cards' prompt", Key(VTERM_KEY_ENTER), 13, 16, true},
    {"Add Cards, two digits typed", Type("12"), 13, 18, true},
    {"Add Cards, a digit taken back", Key(VTERM_KEY_BACKSPACE), 13, 17, true},
    {"Add Cards' next prompt", Key(VTERM_KEY_ENTER), 14, 16, true},
    {"Add Cards, X typed", Type("X"), 14, 17, true},
    {"main menu after Add Cards", Key(VTERM_KEY_ENTER), 11, 21, false},
    {"main menu, item 8", Key(VTERM_KEY_UP), 18, 21, false},
    {"main menu, item 7", Key(VTERM_KEY_UP), 17, 21, false},
    {"main menu, Load a New File", Key(VTERM_KEY_UP), 16, 21, false},
    {"the selector's pointer on the first file", Key(VTERM_KEY_ENTER), 6, 4, false},
    {"the pointer on the second file", Key(VTERM_KEY_DOWN), 7, 4, false},
    {"the pointer back on the first", Key(VTERM_KEY_UP), 6, 4, false},
    {"the pointer round to the last", Key(VTERM_KEY_UP), 7, 4, false},
};

class FocusWalk : public ::testing::TestWithParam<const char*> {};

TEST_P(FocusWalk, TheCursorStandsOnTheFocusAfterEveryStep) {
  e2e::Launch launch;
  launch.env = {{"TERM", GetParam()}};
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  // A second set, so that the selector's pointer has somewhere to go.
  for (const char* ext : {".SET", ".INF"})
    std::filesystem::copy_file(session.dir.path + "/CARDS" + ext, session.dir.path + "/ALPHA" + ext);
  const bool hides = std::string(GetParam()) != "vt100";  // a VT100 cannot hide its cursor
  for (const Step& step : kWalk) {
    SCOPED_TRACE(step.screen);
    step.key(t);
    ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
    EXPECT_EQ(t.CursorPosition(), (std::pair{step.row, step.column})) << t.ScreenText();
    if (hides) {
      EXPECT_EQ(t.CursorVisible(), step.cursorShown);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, FocusWalk, ::testing::Values("xterm-256color", "vt100"),
                         [](const auto& param) { return std::string(param.param) == "vt100" ? "Vt100" : "Xterm256color"; });

}  // namespace
