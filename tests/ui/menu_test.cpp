// SPDX-License-Identifier: MIT
// MenuSelect: where the bar starts, how keys move it, what it paints and what
// the record holds afterwards. The bar is on while MenuSelect waits for a key,
// so a script that runs out (KeysExhausted) shows where it stands.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "golden.h"
#include "machine.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "screen_cells.h"
#include "ui/attr.h"
#include "ui/cells.h"
#include "ui/menu.h"
#include "ui/windows.h"
#include "ui/wintext.h"

namespace {

// These come to 0x1F for the window and 0x70 for the bar. They must differ, because the helpers
// below find the bar by attribute alone.
const uint8_t kWindowAttr = MakeAttr(15, 1);
const uint8_t kBarAttr = MakeAttr(0, 7);
// The frame takes columns 20 and 59, which leaves columns 21 to 58 for the interior, 38 cells
// wide. Item i is on row kRow + i, just below the top edge.
constexpr int kRow = 10, kColumn = 20, kWidth = 40;

MenuRec EightItems() {
  MenuRec menu;
  // Items are numbered from 1. Start and Chosen are left as the record has them, for each test to
  // set what it needs.
  for (int i = 1; i <= 8; ++i) SetMenuItem(menu, i, "Item " + std::to_string(i));
  menu.Count = 8;
  return menu;
}

// The main menu's window for `count` items, over the pattern.
void OpenMenuWindow(int count = 8) {
  StartMachine();
  FillPattern();
  OpenWindow(kRow, kColumn, count + 2, kWidth, kWindowAttr, kDoubleRulesFrame, kShadowRight, kOpenAtOnce);
}

// The item whose interior row is wholly the bar, checked to be the only one
// and to leave the frame columns alone; 0 when there is none.
int BarItem(int count = 8) {
  int found = 0;
  for (int i = 1; i <= count; ++i) {
    int barCells = 0;
    // Each comparison adds 0 or 1, so a whole bar counts 38. The check below rejects a bar that
    // covers only part of the row.
    for (int c = kColumn + 1; c <= kColumn + kWidth - 2; ++c) barCells += AttrAt(kRow + i, c) == kBarAttr;
    EXPECT_TRUE(barCells == 0 || barCells == kWidth - 2) << "item " << i;
    EXPECT_EQ(AttrAt(kRow + i, kColumn), kWindowAttr) << "item " << i;
    EXPECT_EQ(AttrAt(kRow + i, kColumn + kWidth - 1), kWindowAttr) << "item " << i;
    if (barCells == kWidth - 2) {
      EXPECT_EQ(found, 0) << "a second bar on item " << i;
      found = i;
    }
  }
  return found;
}

// Runs MenuSelect until the typed keys are used up; the bar then stands
// where the next key would move it from.
int BarAfter(MenuRec& menu) {
  EXPECT_THROW(MenuSelect(menu), screenless::KeysExhausted);
  return BarItem(menu.Count);
}

TEST(MenuSelect, DrawsTheItemsCentredLikeWriteCentred) {
  OpenMenuWindow();
  MenuRec menu = EightItems();
  SetMenuItem(menu, 3, "Quit CARDOLOG");  // 13 characters: (20 + 60) div 2 - 6 = 34
  SetMenuItem(menu, 5, "Odd");
  // Enter ends the call normally, so the texts are checked on a menu that has closed.
  TypeKey(keyboard::Plain(13));
  MenuSelect(menu);
  EXPECT_EQ(RowBytes(13, 34, 46), "Quit CARDOLOG");
  EXPECT_EQ(RowBytes(15, 39, 41), "Odd");
  EXPECT_EQ(RowBytes(11, 37, 42), "Item 1");
  EXPECT_EQ(CharAt(11, 36), ' ') << "the window's blank interior around the item";
}

TEST(MenuSelect, WhereTheBarStarts) {
  struct Case {
    int start, chosen, bar;
  };
  // A Chosen other than 0 wins over Start, as {2, 5, 5} shows. With Chosen 0 the bar goes to
  // Start, and with both 0 to item 1.
  const Case cases[] = {{0, 0, 1}, {2, 0, 2}, {8, 0, 8}, {2, 5, 5}, {0, 3, 3}};
  for (const Case& c : cases) {
    OpenMenuWindow();
    MenuRec menu = EightItems();
    menu.Start = static_cast<int16_t>(c.start);
    menu.Chosen = static_cast<int16_t>(c.chosen);
    EXPECT_EQ(BarAfter(menu), c.bar) << "Start " << c.start << " Chosen " << c.chosen;
  }
}

TEST(MenuSelect, KeyTable) {
  using keyboard::Extended;
  using keyboard::Plain;
  struct Case {
    const char* name;
    keyboard::PcKey key;
    int from, to;
  };
  // A plain key and an extended key with the same number act alike: Right is extended 77 and 'M'
  // is character 77, and Alt+X is extended 45 like '-'. This is why capital M, P, H and K move the
  // bar while small m does not. The last rows check that it wraps at both ends.
  const Case cases[] = {
      {"Down", Extended(80), 4, 5},       {"Right", Extended(77), 4, 5},  {"+", Plain('+'), 4, 5},
      {"2", Plain('2'), 4, 5},            {"6", Plain('6'), 4, 5},        {"M", Plain('M'), 4, 5},
      {"P", Plain('P'), 4, 5},            {"Alt+M", Extended(50), 4, 5},  {"Up", Extended(72), 4, 3},
      {"Left", Extended(75), 4, 3},       {"-", Plain('-'), 4, 3},        {"4", Plain('4'), 4, 3},
      {"8", Plain('8'), 4, 3},            {"H", Plain('H'), 4, 3},        {"K", Plain('K'), 4, 3},
      {"Alt+X", Extended(45), 4, 3},      {"x", Plain('x'), 4, 4},        {"F1", Extended(59), 4, 4},
      {"Home", Extended(71), 4, 4},       {"m", Plain('m'), 4, 4},        {"Space", Plain(' '), 4, 4},
      {"Down wraps", Extended(80), 8, 1}, {"+ wraps", Plain('+'), 8, 1},  {"2 wraps", Plain('2'), 8, 1},
      {"6 wraps", Plain('6'), 8, 1},      {"Right wraps", Extended(77), 8, 1},
      {"P wraps", Plain('P'), 8, 1},      {"M wraps", Plain('M'), 8, 1},  {"Up wraps", Extended(72), 1, 8},
      {"- wraps", Plain('-'), 1, 8},      {"H wraps", Plain('H'), 1, 8},
  };
  for (const Case& c : cases) {
    OpenMenuWindow();
    MenuRec menu = EightItems();
    // Chosen sets the starting item because it takes precedence over Start.
    menu.Chosen = static_cast<int16_t>(c.from);
    TypeKey(c.key);
    EXPECT_EQ(BarAfter(menu), c.to) << c.name;
    // Chosen follows the bar with each move, not just on Enter. This has to come after BarAfter,
    // which runs the menu.
    EXPECT_EQ(menu.Chosen, c.to) << c.name;
  }
}

TEST(MenuSelect, OneItemStaysOnItsItem) {
  OpenMenuWindow(1);
  MenuRec menu;
  SetMenuItem(menu, 1, "Only");
  menu.Count = 1;
  // With one item, Down wraps from 1 to 1 and Up does the same, so the bar must still be there
  // after both.
  TypeExtended(80);
  TypeExtended(72);
  EXPECT_EQ(BarAfter(menu), 1);
}

TEST(MenuSelect, EnterTakesTheItemAndTheNextCallStartsThere) {
  OpenMenuWindow();
  MenuRec menu = EightItems();
  // Two Downs from 2 reach item 4, a result that differs from Start, so the last check can tell
  // which of the two the next call used.
  menu.Start = 2;
  TypeExtended(80);
  TypeExtended(80);
  TypeKey(keyboard::Plain(13));
  console::GotoXY(3, 2);
  EXPECT_EQ(MenuSelect(menu), 4);
  EXPECT_EQ(console::WhereX(), 3) << "the cursor stays";
  EXPECT_EQ(console::WhereY(), 2);
  EXPECT_EQ(menu.Chosen, 4);
  EXPECT_EQ(BarItem(), 0) << "no bar is left on return";
  // BarItem only shows that no bar attribute is left; this loop also requires the window's own
  // attribute back in every interior cell.
  for (int i = 1; i <= 8; ++i) {
    for (int c = kColumn + 1; c <= kColumn + kWidth - 2; ++c) ASSERT_EQ(AttrAt(kRow + i, c), kWindowAttr);
  }
  // The key queue is empty now, so this second call shows its starting bar at once.
  EXPECT_EQ(BarAfter(menu), 4);
}

std::vector<std::pair<int, int>> cursorAtWaits;  // (row, column) of the cursor at each wait for a key

void NoteCursor(bool) { cursorAtWaits.emplace_back(console::CursorScreenRow(), console::CursorScreenColumn()); }

// While MenuSelect waits for a key the cursor stands on the bar's first
// cell, where a screen reader or a magnifier follows it; it is back where the
// console had it afterwards (the test above).
TEST(MenuSelect, TheCursorStandsOnTheBarWhileAKeyIsAwaited) {
  OpenMenuWindow();
  MenuRec menu = EightItems();
  cursorAtWaits.clear();
  keyboard::DoBeforeWaiting(NoteCursor);
  TypeExtended(80);
  TypeExtended(72);
  TypeExtended(72);
  TypeKey(keyboard::Plain(13));
  EXPECT_EQ(MenuSelect(menu), 8);
  const std::vector<std::pair<int, int>> bar = {
      {kRow + 1, kColumn + 1}, {kRow + 2, kColumn + 1}, {kRow + 1, kColumn + 1}, {kRow + 8, kColumn + 1}};
  EXPECT_EQ(cursorAtWaits, bar);
}

TEST(MenuSelect, EscTakesNoneWhereverTheBarIsAndTheNextCallStartsOnStart) {
  for (int from = 1; from <= 8; ++from) {
    OpenMenuWindow();
    MenuRec menu = EightItems();
    // The loop runs the bar over all eight items while Start stays at 6, so the item left by Esc
    // and the next start differ in every round but one.
    menu.Start = 6;
    menu.Chosen = static_cast<int16_t>(from);
    TypeKey(keyboard::Plain(27));
    EXPECT_EQ(MenuSelect(menu), 0) << from;
    EXPECT_EQ(menu.Chosen, 0);
    EXPECT_EQ(BarItem(), 0);
    // Esc has set Chosen to 0, which lets Start decide again.
    EXPECT_EQ(BarAfter(menu), 6);
  }
}

TEST(MenuSelect, TheBarRepaintsOnlyTheInteriorAndKeepsTheCharacters) {
  OpenMenuWindow();
  MenuRec menu = EightItems();
  const Screen before = Snapshot();
  menu.Chosen = 2;
  TypeExtended(80);
  EXPECT_THROW(MenuSelect(menu), screenless::KeysExhausted);
  EXPECT_EQ(RowBytes(13, 37, 42), "Item 3");
  for (int c = 21; c <= 58; ++c) EXPECT_EQ(AttrAt(13, c), kBarAttr) << c;
  EXPECT_EQ(AttrAt(13, 20), kWindowAttr);
  EXPECT_EQ(AttrAt(13, 59), kWindowAttr);
  // The items aside, nothing changed but the bar's row.
  EXPECT_EQ(FirstDifference(before, Snapshot(), [](int r, int c) { return r >= 11 && r <= 18 && c >= 21 && c <= 58; }),
            "");
  EXPECT_EQ(AttrAt(12, 21), kWindowAttr) << "the bar is off the item it left";
}

TEST(MenuSelect, AFortyCharacterItemStartsOnTheFrameColumn) {
  OpenMenuWindow(2);
  MenuRec menu;
  // The centring gives 40 - 20 = 20, the left frame column, and 40 characters from there end on
  // column 59, the right one. The text thus replaces both frame characters on its row.
  SetMenuItem(menu, 1, std::string(40, 'W'));
  SetMenuItem(menu, 2, "Short");
  menu.Count = 2;
  TypeKey(keyboard::Plain(13));
  MenuSelect(menu);
  EXPECT_EQ(RowBytes(11, 20, 59), std::string(40, 'W'));
}

TEST(SetMenuItem, CutsTo40Characters) {
  MenuRec menu;
  SetMenuItem(menu, 1, std::string(45, 'x'));
  // Items is indexed by the item number itself, without a shift to 0.
  EXPECT_EQ(menu.Items[1], std::string(40, 'x'));
}

// The main menu as it looks with the bar on its second item.
TEST(MenuSelect, MainMenuPicture) {
  StartMachine();
  FillCells(1, 1, 25, 80, ' ', MakeAttr(0, 7));
  OpenWindow(10, 20, 10, 40, kWindowAttr, kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle(" [ MAIN MENU ] ", 2);
  MenuRec menu;
  const char* items[] = {"Add Cards to Set(s)", "Create a New Set", "Edit Card or Cards", "Information Menu",
                         "Printer Reports Menu", "Load a New File", "Utilities Menu", "Quit CARDOLOG"};
  for (int i = 1; i <= 8; ++i) SetMenuItem(menu, i, items[i - 1]);
  menu.Count = 8;
  menu.Start = 1;
  TypeExtended(80);
  EXPECT_THROW(MenuSelect(menu), screenless::KeysExhausted);
  ExpectGolden("menu_bar_on_second_item", ScreenDump());
}

}  // namespace
