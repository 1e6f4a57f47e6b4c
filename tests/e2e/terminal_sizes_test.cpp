// SPDX-License-Identifier: MIT
// Terminals of other sizes than the PC's 80 x 25: a 24-row terminal shows 24
// of the 25 rows, a larger one the screen centred in black.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using ptyterm::Cell;
using ptyterm::PtyTerminal;
using ptyterm::ScreenShot;

// The comparison is by text alone, so a row of 80 spaces counts as blank whatever its colours are.
bool RowIsBlank(const ScreenShot& s, int row) { return s.RowText(row) == std::string(80, ' '); }

// The 24-row terminal shows rows 1-24 of the full screen, or rows 2-25 when
// row 25 holds something or the cursor stands on it; the cursor is where it
// is on the full screen.
::testing::AssertionResult ShowsTheSameRows(const PtyTerminal& smallTerm, const PtyTerminal& fullTerm) {
  // The cells are compared from these two copies, but the cursor is read from the live terminals,
  // so both programs must have gone idle before the call or the two could disagree.
  const ScreenShot small = smallTerm.Snapshot(), full = fullTerm.Snapshot();
  const bool cursorOn25 = fullTerm.CursorVisible() && fullTerm.CursorPosition().first == 25;
  // The row of the full screen that must appear as row 1 of the small one. A hidden cursor on row
  // 25 does not count and leaves this at 1.
  const int first = RowIsBlank(full, 25) && !cursorOn25 ? 1 : 2;
  if (smallTerm.CursorVisible() != fullTerm.CursorVisible())
    return ::testing::AssertionFailure() << "the cursor is shown on one terminal only";
  // Rows are shifted, columns are not: with the full cursor on row 25, first is 2 and the small
  // terminal's cursor must be on row 25 - 2 + 1 = 24. A hidden cursor's position is not compared.
  if (fullTerm.CursorVisible() &&
      smallTerm.CursorPosition() != std::make_pair(fullTerm.CursorPosition().first - first + 1, fullTerm.CursorPosition().second))
    return ::testing::AssertionFailure() << "the cursor is at " << smallTerm.CursorPosition().first << ","
                                         << smallTerm.CursorPosition().second << " instead of row "
                                         << fullTerm.CursorPosition().first << " of 25";
  // With first at 2, small row 1 is held against full row 2 and small row 24 against full row 25.
  // The first differing cell ends the comparison and prints both screens.
  for (int row = 1; row <= 24; ++row)
    for (int column = 1; column <= 80; ++column)
      if (!(small.CellAt(row, column) == full.CellAt(row + first - 1, column)))
        return ::testing::AssertionFailure() << "row " << row << " column " << column << " differs from row "
                                             << row + first - 1 << " of 25:\n"
                                             << small.Text() << "\n---\n" << full.Text();
  return ::testing::AssertionSuccess();
}

struct Step {
  const char* name;
  std::function<void(PtyTerminal&)> keys;
  const char* shows;  // text on the screen once the keys have acted
};

void Press(PtyTerminal& t, VTermKey key, int times = 1) {
  for (int i = 0; i < times; ++i) t.PressKey(key);
}

// The order matters: each step starts on the screen the one before it left, and the Down presses
// count from where the menu bar then stands. That is why two presses open the utility menu in one
// step and the card entry in another.
const std::vector<Step> kSteps = {
    {"the selector", [](PtyTerminal& t) { t.TypeChar(' '); }, "\u25BACARDS.SET"},
    {"the main menu", [](PtyTerminal& t) { Press(t, VTERM_KEY_ENTER); }, "Quit CARDOLOG"},
    {"the information menu", [](PtyTerminal& t) { Press(t, VTERM_KEY_DOWN, 3); Press(t, VTERM_KEY_ENTER); },
     "INFORMATION MENU"},
    {"back", [](PtyTerminal& t) { Press(t, VTERM_KEY_ESCAPE); }, "Quit CARDOLOG"},
    {"the printer menu", [](PtyTerminal& t) { Press(t, VTERM_KEY_DOWN); Press(t, VTERM_KEY_ENTER); },
     "PRINTER MENU"},
    {"back again", [](PtyTerminal& t) { Press(t, VTERM_KEY_ESCAPE); }, "Quit CARDOLOG"},
    {"the utility menu", [](PtyTerminal& t) { Press(t, VTERM_KEY_DOWN, 2); Press(t, VTERM_KEY_ENTER); },
     "UTILITY MENU"},
    {"back once more", [](PtyTerminal& t) { Press(t, VTERM_KEY_ESCAPE); }, "Quit CARDOLOG"},
    {"add cards", [](PtyTerminal& t) { Press(t, VTERM_KEY_DOWN, 2); Press(t, VTERM_KEY_ENTER); }, "Number -->"},
    {"cards filed", [](PtyTerminal& t) { t.TypeText("3\r3\r3\r4\r5\r6\r7\r8\r9\r"); }, "Number -->"},
    {"back to the menu", [](PtyTerminal& t) { t.TypeText("X\r"); }, "Quit CARDOLOG"},
};

TEST(TwentyFourRows, EveryScreenShowsAsItsRowsAtTwentyFive) {
  e2e::Launch launch;
  e2e::Session full(launch);
  // The full session has already started with the default size, so this changes only the session
  // built next.
  launch.rows = 24;
  e2e::Session small(launch);
  PtyTerminal& f = *full.term;
  PtyTerminal& s = *small.term;

  // The title picture is fitted into the 24 rows.
  ASSERT_TRUE(s.WaitUntil([&] { return e2e::PictureSymbolCells(s) >= 40; })) << s.ScreenText();
  // The picture itself is not compared between the sizes. Both must be showing it before the first
  // step, whose space key is meant for the title.
  ASSERT_TRUE(f.WaitUntil([&] { return e2e::PictureSymbolCells(f) >= 40; })) << f.ScreenText();
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    step.keys(f);
    step.keys(s);
    ASSERT_TRUE(f.WaitForText(step.shows)) << f.ScreenText();
    ASSERT_TRUE(s.WaitForText(step.shows)) << s.ScreenText();
    // The expected text can already be on the screen before the keys act, as "Number -->" is when
    // the cards are typed. Only once the input is taken and the program is idle is the screen the
    // step's result.
    f.WaitForInputTaken();
    s.WaitForInputTaken();
    ASSERT_TRUE(f.WaitUntilIdle()) << f.ScreenText();
    ASSERT_TRUE(s.WaitUntilIdle()) << s.ScreenText();
    EXPECT_TRUE(ShowsTheSameRows(s, f));
  }
  // The last screen left after the end is the 24 rows that were shown.
  Press(s, VTERM_KEY_ESCAPE);
  const auto status = s.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
  // FindRow counts rows from 1 and gives 0 for text that is not there.
  for (const char* text : {"Thank you for using CARDOLOG!", "╔══", "╚══"})
    EXPECT_NE(s.FindRow(text), 0) << text << "\n" << s.ScreenText();
}

// Screens of their own: the selector's page prompt with the cursor in it,
// and the question of a first start in an empty directory.
TEST(TwentyFourRows, SelectorPagesAndTheFirstStart) {
  struct Scene {
    const char* name;
    int sets;  // set files besides CARDS.SET; -1: an empty directory
    const char* shows;
  };
  // The first two scenes use the same directory; the second goes one key further, past the prompt
  // at which the first stops.
  const Scene scenes[] = {
      {"a second page", 70, "Press any key to see more files"},
      {"the second page", 70, "S159.SET"},
      {"an empty directory", -1, "Create a new set?"},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    e2e::Launch launch;
    // Only -1 starts without CARDS.SET; a count of 0 would still have it.
    launch.withSet = scene.sets >= 0;
    e2e::Session full(launch);
    launch.rows = 24;
    e2e::Session small(launch);
    for (e2e::Session* session : {&full, &small}) {
      // For 70 files the names run from S100.SET to S169.SET. They are written after the program
      // has started but before the title is passed, so the test relies on the selector reading the
      // directory later than that. With -1 the loop writes nothing.
      for (int i = 0; i < scene.sets; ++i) std::ofstream(session->dir.path + "/S" + std::to_string(100 + i) + ".SET") << "x";
      ASSERT_TRUE(e2e::PassTheTitle(*session->term)) << session->term->ScreenText();
      // The scene's expected text doubles as the sign that a key is needed. The std::string makes
      // this a comparison of characters, not of pointers.
      if (std::string(scene.shows) == "S159.SET") {
        ASSERT_TRUE(session->term->WaitForText("Press any key"));
        session->term->TypeChar('x');
      }
      ASSERT_TRUE(session->term->WaitForText(scene.shows)) << session->term->ScreenText();
      ASSERT_TRUE(session->term->WaitUntilIdle()) << session->term->ScreenText();
    }
    EXPECT_TRUE(ShowsTheSameRows(*small.term, *full.term));
  }
}

TEST(LargerTerminal, ShowsTheScreenCentredOnBlack) {
  e2e::Session reference;
  e2e::Launch launch;
  launch.rows = 31;
  launch.columns = 100;
  e2e::Session large(launch);
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(*reference.term, &why)) << why;
  ASSERT_TRUE(e2e::WaitForMainScreen(*large.term, &why)) << why;
  const ScreenShot full = reference.term->Snapshot();
  const ScreenShot shown = large.term->Snapshot();
  // The screen therefore fills rows 4 to 28 and columns 11 to 90, with equal margins on opposite
  // sides.
  constexpr int kTop = 3, kLeft = 10;  // (31 - 25) / 2, (100 - 80) / 2
  for (int row = 1; row <= 31; ++row)
    for (int column = 1; column <= 100; ++column) {
      const Cell c = shown.CellAt(row, column);
      const bool inside = row > kTop && row <= kTop + 25 && column > kLeft && column <= kLeft + 80;
      if (inside) {
        // Cell (4,11) of the large terminal must equal (1,1) of the reference, and (28,90) must
        // equal (25,80).
        ASSERT_EQ(c, full.CellAt(row - kTop, column - kLeft)) << row << "," << column << "\n" << shown.Text();
      } else {
        // In the margin the foreground is left unchecked, since a space shows none.
        ASSERT_EQ(c.ch, U' ') << row << "," << column;
        ASSERT_EQ(c.bg, 0) << row << "," << column << "\n" << shown.Text();
      }
    }
  // The last screen is left at the left margin, as on any terminal.
  for (e2e::Session* session : {&reference, &large}) {
    session->term->PressKey(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(session->term->WaitForExit().has_value());
  }
  const int row = reference.term->FindRow("Thank you for using CARDOLOG!");
  ASSERT_NE(row, 0) << reference.term->ScreenText();
  // This is a byte offset, not a screen column, but it serves for comparing the two rows: a
  // farewell still centred in 100 columns would have 10 more spaces before it and a larger offset.
  // The row number itself may differ between the terminals.
  const std::size_t column = reference.term->RowText(row).find("Thank you");
  EXPECT_NE(large.term->FindRow("Thank you for using CARDOLOG!"), 0) << large.term->ScreenText();
  EXPECT_EQ(large.term->RowText(large.term->FindRow("Thank you for using CARDOLOG!")).find("Thank you"), column);
}

}  // namespace
