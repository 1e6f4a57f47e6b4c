// SPDX-License-Identifier: MIT
// The mouse as a second way to do what the keys do: SGR reports written raw,
// as a terminal sends them for a click or a turn of the wheel.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using ptyterm::PtyTerminal;

constexpr int kFirstItemRow = 11, kItemColumn = 40;

int BarRow(const PtyTerminal& t, int first, int count, int column) {
  int found = 0;
  for (int row = first; row < first + count; ++row)
    if (t.CellAt(row, column).bg == 7 && t.CellAt(row, column).fg == 0) found = found == 0 ? row : -1;
  return found;
}

struct ItemCase {
  const char* name;
  int item;
  const char* opens;  // text the item's operation shows
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class ClickAnItem : public ::testing::TestWithParam<ItemCase> {};

// A click on an item's row takes it, as the bar moved there and Enter would.
TEST_P(ClickAnItem, OpensItsOperation) {
  const ItemCase& c = GetParam();
  e2e::Session session;
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  EXPECT_TRUE(t.MouseReports()) << "the program asks for mouse reports";
  t.Click(kFirstItemRow + c.item - 1, kItemColumn);
  t.Click(kFirstItemRow + c.item - 1, kItemColumn, 0, false);
  ASSERT_TRUE(t.WaitForText(c.opens)) << t.ScreenText();
  if (c.item == 8) {
    const auto status = t.WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code, 0);
    EXPECT_FALSE(t.MouseReports()) << "mouse reports left on after the end";
  }
}

INSTANTIATE_TEST_SUITE_P(
    MainMenu, ClickAnItem,
    ::testing::Values(ItemCase{"AddCards", 1, "Number -->"}, ItemCase{"CreateASet", 2, "Create a new set?"},
                      ItemCase{"EditACard", 3, "Card # to Edit:"}, ItemCase{"Information", 4, "INFORMATION MENU"},
                      ItemCase{"Printer", 5, "PRINTER MENU"}, ItemCase{"LoadAFile", 6, "Please select the set"},
                      ItemCase{"Utilities", 7, "UTILITY MENU"}, ItemCase{"Quit", 8, "Thank you for using CARDOLOG!"}),
    [](const auto& param) { return std::string(param.param.name); });

// Clicks anywhere else do nothing, never Esc; the keys still work after them.
TEST(Mouse, ClicksOutsideTheItemsDoNothing) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  const ptyterm::ScreenShot before = t.Snapshot();
  const std::vector<std::pair<int, int>> cells = {{1, 1}, {25, 80}, {10, 40}, {19, 40}, {12, 20}, {12, 59}, {4, 40}};
  for (const auto& [row, column] : cells) {
    t.Click(row, column);
    t.Click(row, column, 0, false);
    t.Click(row, column, 2);
  }
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  EXPECT_FALSE(t.WaitForExit(0).has_value()) << "a click ended the program";
  EXPECT_EQ(t.Snapshot().cells, before.cells) << t.ScreenText();
  t.PressKey(VTERM_KEY_DOWN);
  EXPECT_TRUE(t.WaitUntil([&] { return BarRow(t, kFirstItemRow, 8, kItemColumn) == 12; })) << t.ScreenText();
}

// The wheel moves a sub-menu's bar as Up and Down do; a click at "Press any
// key" is a key.
TEST(Mouse, WheelInASubMenuAndAClickAtAPrompt) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  t.Click(kFirstItemRow + 3, kItemColumn);  // Information Menu
  ASSERT_TRUE(t.WaitForText("INFORMATION MENU")) << t.ScreenText();
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  const int top = t.FindRow("INFORMATION MENU") + 1;
  const int column = 45;
  ASSERT_EQ(BarRow(t, top, 4, column), top) << t.ScreenText();
  t.Click(top, column, 65);
  ASSERT_TRUE(t.WaitUntil([&] { return BarRow(t, top, 4, column) == top + 1; })) << t.ScreenText();
  t.Click(top, column, 65);
  ASSERT_TRUE(t.WaitUntil([&] { return BarRow(t, top, 4, column) == top + 2; })) << t.ScreenText();
  t.Click(top, column, 64);
  ASSERT_TRUE(t.WaitUntil([&] { return BarRow(t, top, 4, column) == top + 1; })) << t.ScreenText();
  t.Click(top, column, 64);
  ASSERT_TRUE(t.WaitUntil([&] { return BarRow(t, top, 4, column) == top; })) << t.ScreenText();
  // Version Information, then a click at its prompt brings the menu back.
  t.Click(top, column);
  ASSERT_TRUE(t.WaitForText("The CARDOLOG project")) << t.ScreenText();
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  t.Click(1, 1, 0, false);  // a release is no key
  t.Click(1, 1, 65);        // nor is the wheel
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  ASSERT_NE(t.FindRow("The CARDOLOG project"), 0);
  t.Click(1, 1);
  ASSERT_TRUE(t.WaitUntil([&] { return t.FindRow("The CARDOLOG project") == 0; }))
      << "the click was no key:\n" << t.ScreenText();
  EXPECT_EQ(BarRow(t, top, 4, column), top) << "the bar is back on the item";
}

// In a selector of 20 names a click moves the pointer to a name; a click on
// the name the pointer stands on takes it. The wheel moves the pointer.
TEST(Mouse, SelectorNames) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  for (int i = 0; i < 19; ++i) {
    const std::string base = session.dir.path + "/S" + std::to_string(100 + i);
    std::ofstream(base + ".SET", std::ios::binary) << std::string(8, '\0');
    std::ofstream(base + ".INF", std::ios::binary) << "Set " << i << "\r\n1\r\n";
  }
  ASSERT_TRUE(e2e::PassTheTitle(t));
  ASSERT_TRUE(t.WaitForText("\u25BACARDS.SET")) << t.ScreenText();
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  // Sorted: CARDS.SET, S100.SET .. S118.SET; S105.SET is the 7th, in row 12.
  const int row = t.FindRow("S105.SET");
  ASSERT_EQ(row, 12) << t.ScreenText();
  t.Click(row, 8);
  ASSERT_TRUE(t.WaitForText("\u25BAS105.SET")) << t.ScreenText();
  EXPECT_EQ(t.FindRow("\u25BACARDS.SET"), 0);
  t.Click(row, 8, 65);
  ASSERT_TRUE(t.WaitForText("\u25BAS106.SET")) << t.ScreenText();
  t.Click(row, 8, 64);
  ASSERT_TRUE(t.WaitForText("\u25BAS105.SET")) << t.ScreenText();
  t.Click(2, 2);  // outside the names: nothing
  t.Click(row, 8);
  ASSERT_TRUE(t.WaitForText("Quit CARDOLOG")) << t.ScreenText();
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("Number -->")) << t.ScreenText();
  EXPECT_NE(t.FindRow("S105.SET"), 0) << "another set was taken:\n" << t.ScreenText();
}

// The title picture and the selector's page prompt take a left click as a key.
TEST(Mouse, TheTitleAndThePagePromptTakeAClick) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  for (int i = 0; i < 70; ++i) std::ofstream(session.dir.path + "/S" + std::to_string(100 + i) + ".SET") << "x";
  ASSERT_TRUE(t.WaitUntil([&] { return e2e::PictureSymbolCells(t) >= 40; })) << t.ScreenText();
  t.Click(13, 40, 65);  // the wheel is no key
  t.Click(13, 40);
  ASSERT_TRUE(t.WaitForText("Press any key to see more files")) << t.ScreenText();
  EXPECT_EQ(t.FindRow("S159.SET"), 0);
  t.Click(13, 40);
  ASSERT_TRUE(t.WaitForText("S159.SET")) << "the click did not show the rest:\n" << t.ScreenText();
}

// Clicks reach the screen through the same view as the cells: on a larger
// terminal the screen stands centred, and a click in its margin is nothing.
TEST(Mouse, ClicksOnALargerTerminalGoThroughTheView) {
  e2e::Launch launch;
  launch.rows = 31;
  launch.columns = 100;
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  constexpr int kTop = 3, kLeft = 10;  // (31 - 25) / 2, (100 - 80) / 2
  const ptyterm::ScreenShot before = t.Snapshot();
  t.Click(kTop + kFirstItemRow + 3, 5);    // the margin, on the item's row
  t.Click(kTop + kFirstItemRow + 3, 95);
  t.Click(kTop + kFirstItemRow + 3, kLeft + 20);  // the window's frame
  ASSERT_TRUE(t.WaitForInputTaken());
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  EXPECT_EQ(t.Snapshot().cells, before.cells) << t.ScreenText();
  t.Click(kTop + kFirstItemRow + 3, kLeft + kItemColumn);
  ASSERT_TRUE(t.WaitForText("INFORMATION MENU")) << t.ScreenText();
}

// Mouse reports are switched off on every way out, and never on when asked.
TEST(Mouse, ReportsOffOnEveryEnd) {
  struct End {
    const char* name;
    bool withInfo;
    int signal;
    int code;
  };
  for (const End& end : {End{"a run-time error", false, 0, 2}, End{"SIGTERM", true, SIGTERM, 143}}) {
    SCOPED_TRACE(end.name);
    e2e::Launch launch;
    e2e::Session session(launch);
    PtyTerminal& t = *session.term;
    if (!end.withInfo) std::remove((session.dir.path + "/CARDS.INF").c_str());
    if (end.signal != 0) {
      std::string why;
      ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
      t.SendSignal(end.signal);
    } else {
      ASSERT_TRUE(e2e::ChooseTheSet(t));
    }
    const auto status = t.WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code, end.code);
    EXPECT_TRUE(t.MouseEverOn());
    EXPECT_FALSE(t.MouseReports());
  }
  e2e::Launch off;
  off.env = {{"CARDOLOG_MOUSE", "off"}};
  e2e::Session session(off);
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(*session.term, &why)) << why;
  EXPECT_FALSE(session.term->MouseEverOn());
}

// CARDOLOG_MOUSE takes the on/off words every setting takes: off, 0, no and
// false in any case turn it off; anything else leaves it on.
TEST(MouseSetting, TakesTheOnOffWords) {
  const struct {
    const char* value;
    bool on;
  } cases[] = {{"off", false}, {"0", false}, {"no", false}, {"false", false}, {"FALSE", false},
               {"No", false},  {"on", true},  {"1", true},  {"yes", true},   {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("CARDOLOG_MOUSE=") + c.value);
    e2e::Launch launch;
    launch.env = {{"CARDOLOG_MOUSE", c.value}};
    e2e::Session session(launch);
    std::string why;
    ASSERT_TRUE(e2e::WaitForMainScreen(*session.term, &why)) << why;
    EXPECT_EQ(session.term->MouseEverOn(), c.on);
  }
}

}  // namespace
