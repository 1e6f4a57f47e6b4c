// SPDX-License-Identifier: MIT
// The window stack holds exactly the header and the menu window whenever
// control is back in the loop; every operation closes what it opened.
#include "app/screens/main_menu.h"

#include <string>

#include "app/screens/farewell.h"
#include "app/screens/main_menu_items.h"
#include "ui/menu_state.h"
#include "system/version.h"
#include "ui/attr.h"
#include "ui/cells.h"
#include "ui/windows.h"
#include "ui/wintext.h"

namespace {

// Runs the main menu over two windows, the header opened first and the menu on top of it. MainMenu
// opens the pair, then loops: fill the items, wait in MenuSelect, hand the choice to
// RunMainMenuItem, until QuitPath sets MenuDone. RedrawMainScreen closes two windows and opens the
// pair again, so it must be called with just these two open.
void OpenMainScreenWindows() {
  OpenWindow(3, 20, 4, 40, MakeAttr(14, 3), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WriteCentred(std::string("CARDOLOG v") + kVersion, 1);
  OpenWindow(10, 20, 10, 40, MakeAttr(15, 1), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle(" [ MAIN MENU ] ", 2);
}

void FillMainMenu() {
  static const char* const kItems[] = {"Add Cards to Set(s)", "Create a New Set",     "Edit Card or Cards",
                                       "Information Menu",    "Printer Reports Menu", "Load a New File",
                                       "Utilities Menu",      "Quit CARDOLOG"};
  // Items count from 1 but the array from 0, hence i - 1.
  for (int i = kAddCardsItem; i <= kQuitItem; ++i) SetMenuItem(Menu, i, kItems[i - 1]);
  Menu.Count = kQuitItem;
  Menu.Start = kAddCardsItem;
}

void QuitPath() {
  CloseWindow();
  CloseWindow();
  ShowFarewell();
  MenuDone = true;
}

}  // namespace

void MainMenu() {
  MainMenuRunning = true;
  HideCursor();
  FillCells(1, 1, 25, 80, ' ', MakeAttr(0, 7));
  MenuDone = false;
  OpenMainScreenWindows();
  // Cleared once, before the loop: FillMainMenu sets Count and Start again on each pass but leaves
  // Chosen alone.
  Menu.Chosen = 0;
  while (!MenuDone) {
    FillMainMenu();
    const int chosen = MenuSelect(Menu);
    // 0 is no item's number; it quits just as the last item does.
    if (chosen == 0 || chosen == kQuitItem) {
      QuitPath();
    } else {
      RunMainMenuItem(chosen);
    }
  }
}

void RedrawMainScreen() {
  HideCursor();
  FillCells(1, 1, 25, 80, ' ', MakeAttr(0, 7));
  CloseWindow();
  CloseWindow();
  OpenMainScreenWindows();
}
