// SPDX-License-Identifier: MIT
#include "app/screens/sub_menus.h"

#include <gtest/gtest.h>

#include "app/screens/main_menu.h"
#include "ui/menu_state.h"
#include "machine.h"
#include "open_test_set.h"
#include "ui/windows.h"

namespace {

using keyboard::Extended;
using keyboard::Plain;

// Drives the three sub-menus from one table, first alone and then through the main menu. Keys are
// queued before a menu runs; StopsWaiting halts it at its next read with the window still open, so
// the screen can be inspected, while a direct call must return by itself. Menu.Chosen is shared
// with the main menu, so leaving a sub-menu has to put it back.
struct SubMenuCase {
  const char* name;
  void (*run)();
  int mainItem;
  int row;      // the window's top row
  int items;
  int start;    // where the bar stands on entry
  uint8_t attr;
  const char* title;
};

const SubMenuCase kSubMenus[] = {
    {"Information", InformationMenu, 4, 12, 4, 1, 0x5E, " [ INFORMATION MENU ] "},
    {"Printer", PrinterMenu, 5, 18, 3, 3, 0x4E, " [ PRINTER MENU ] "},
    {"Utility", UtilityMenu, 7, 16, 5, 1, 0x1E, " [ UTILITY MENU ] "},
};

TEST(SubMenus, WindowTitleAndStartItem) {
  for (const SubMenuCase& m : kSubMenus) {
    StartMachine();
    EXPECT_TRUE(StopsWaiting(m.run)) << m.name;
    const std::string title = m.title;
    // Centres the title on columns 25 to 64: the 22 characters of the Information title start at
    // 44 - 11 = 33.
    const int column = (25 + 64) / 2 - static_cast<int>(title.size()) / 2;
    EXPECT_EQ(RowBytes(m.row, column, column + static_cast<int>(title.size()) - 1), title) << m.name;
    EXPECT_EQ(AttrAt(m.row, 25), m.attr) << m.name;
    EXPECT_EQ(AttrAt(m.row + m.start, 30), 0x70) << m.name << ": bar on the start item";
    EXPECT_EQ(TextFrom(m.row + m.items, 26, 63).find("Exit back"), 15u) << m.name;
  }
}

TEST(SubMenus, ExitBackAndEscLeaveAndGiveTheMainChoiceBack) {
  for (const SubMenuCase& m : kSubMenus) {
    for (bool esc : {false, true}) {
      StartMachine();
      Menu.Chosen = static_cast<int16_t>(m.mainItem);
      if (esc) {
        TypeKey(Plain(27));
      } else {
        // Down (scan code 80) is typed three times for Information, from item 1 to 4, and not at
        // all for Printer.
        for (int i = m.start; i < m.items; ++i) TypeExtended(80);
        TypeKey(Plain(13));
      }
      m.run();
      EXPECT_EQ(Menu.Chosen, m.mainItem) << m.name;
      EXPECT_FALSE(MenuDone) << m.name;
      EXPECT_EQ(WindowDepth, 0) << m.name;
    }
  }
}

TEST(SubMenus, ThePrinterMenuClosesOnEnterAtOnce) {
  StartMachine();
  // The bar already stands on item 3, the exit.
  TypeKey(Plain(13));
  PrinterMenu();
  EXPECT_EQ(WindowDepth, 0);
}

TEST(SubMenus, AfterAnItemTheBarStaysOnIt) {
  StartMachine();
  TypeKey(Plain(13));  // "Version Information"
  TypeKey(Plain(' '));  // closes it
  EXPECT_TRUE(StopsWaiting(InformationMenu));
  EXPECT_EQ(AttrAt(13, 30), 0x70);
  EXPECT_EQ(WindowDepth, 1);
}

TEST(SubMenus, TheMainMenuBarStandsOnTheSubMenusItemAfterwards) {
  for (const SubMenuCase& m : kSubMenus) {
    StartMachine();
    for (int i = 1; i < m.mainItem; ++i) TypeExtended(80);
    TypeKey(Plain(13));
    TypeKey(Plain(27));  // leave the sub-menu
    EXPECT_TRUE(StopsWaiting(MainMenu));
    EXPECT_EQ(Menu.Chosen, m.mainItem) << m.name;
    EXPECT_EQ(AttrAt(10 + m.mainItem, 30), 0x70) << m.name;
    // A sub-menu left open would make this 3.
    EXPECT_EQ(WindowDepth, 2) << m.name;
  }
}

}  // namespace
