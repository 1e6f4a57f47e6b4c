// SPDX-License-Identifier: MIT
// Every entry into a sub-menu starts on its start item; while it stays open
// the bar remembers its last choice. The last item and Esc leave.
#include "app/screens/sub_menus.h"

#include <array>
#include <string_view>

#include "ui/menu_state.h"
#include "app/screens/sub_menu_actions.h"
#include "ui/attr.h"
#include "ui/windows.h"
#include "ui/wintext.h"

namespace {

// One loop serves all three menus: each entry function fills this record and hands it to
// RunSubMenu, which opens the window and calls action for each choice until the user leaves. The
// shared Menu and MenuDone are changed meanwhile and set back at the end.
struct SubMenu {
  int row, height;
  int fg, bg;
  std::string_view title;
  int start;
  std::array<std::string_view, 5> items;  // the last one is "Exit back"
  int count;
  void (*action)(int item);
};

void RunSubMenu(const SubMenu& m) {
  OpenWindow(m.row, 25, m.height, 40, MakeAttr(m.fg, m.bg), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle(m.title, 2);
  MenuDone = false;
  SavedMainChoice = Menu.Chosen;
  // With no choice carried over from the main menu, the bar begins on Start.
  Menu.Chosen = 0;
  while (!MenuDone) {
    // Filled again on every pass, since an action may have used the shared Menu. Menu counts items
    // from 1, the array from 0.
    for (int i = 1; i <= m.count; ++i) SetMenuItem(Menu, i, m.items[static_cast<std::size_t>(i - 1)]);
    Menu.Count = static_cast<int16_t>(m.count);
    Menu.Start = static_cast<int16_t>(m.start);
    const int chosen = MenuSelect(Menu);
    // With a count of 4, choices 1 to 3 run the action; 4 and 0 (Esc) leave.
    if (chosen >= 1 && chosen < m.count) {
      m.action(chosen);
    } else {
      CloseWindow();
      Menu.Chosen = SavedMainChoice;
      MenuDone = true;
    }
  }
  MenuDone = false;
}

}  // namespace

void InformationMenu() {
  RunSubMenu({12, 6, 14, 5, " [ INFORMATION MENU ] ", kVersionInfoItem,
              {"Version Information", "SPORTS CARD Echo Information", "Reaching the Author", "Exit back"},
              kInformationExitItem,
              RunInformationItem});
}

void PrinterMenu() {
  // Starts on the exit item, 3, so accepting the start item prints nothing.
  RunSubMenu({18, 5, 14, 4, " [ PRINTER MENU ] ", kPrinterExitItem,
              {"Print List of All Cards", "Print List of All MISSING Cards", "Exit back"}, kPrinterExitItem,
              RunPrinterItem});
}

void UtilityMenu() {
  RunSubMenu({16, 7, 14, 1, " [ UTILITY MENU ] ", kChangeSetSizeItem,
              {"Change Size of Open Set", "Change No. of Sets to Complete", "Range Change", "Export Card List",
               "Exit back"},
              kUtilityExitItem, RunUtilityItem});
}
