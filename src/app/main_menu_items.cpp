// SPDX-License-Identifier: MIT
// The operation behind each of the main menu's items 1 to 7.
#include "app/main_menu_items.h"

#include "app/main_menu.h"
#include "app/sub_menus.h"
#include "cards/add_cards.h"
#include "cards/edit_card.h"
#include "setfiles/choose_set.h"
#include "setfiles/create_set.h"

// Numbers follow the order of kItems in FillMainMenu; MainMenu handles 0 and 8 itself.
void RunMainMenuItem(int item) {
  switch (item) {
    case 1:
      AddCards();
      break;
    case 2:
      CreateSet();
      break;
    case 3:
      EditCard();
      break;
    case 4:
      InformationMenu();
      break;
    case 5:
      PrinterMenu();
      break;
    case 6:
      // Whatever the choice did (F2 leaves it with the set open still), the
      // main screen is drawn again; at start-up alone can no set be left.
      ChooseSet();
      RedrawMainScreen();
      break;
    case 7:
      UtilityMenu();
      break;
    default:
      break;
  }
}
