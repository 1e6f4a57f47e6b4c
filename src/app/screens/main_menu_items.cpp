// SPDX-License-Identifier: MIT
// The operation behind each of the main menu's items but Quit.
#include "app/screens/main_menu_items.h"

#include "app/screens/main_menu.h"
#include "app/screens/sub_menus.h"
#include "cards/add_cards.h"
#include "cards/edit_card.h"
#include "setfiles/choose_set.h"
#include "setfiles/create_set.h"

void RunMainMenuItem(int item) {
  switch (item) {
    case kAddCardsItem:
      AddCards();
      break;
    case kCreateSetItem:
      CreateSet();
      break;
    case kEditCardItem:
      EditCard();
      break;
    case kInformationMenuItem:
      InformationMenu();
      break;
    case kPrinterMenuItem:
      PrinterMenu();
      break;
    case kLoadFileItem:
      // Whatever the choice did (F2 leaves it with the set open still), the
      // main screen is drawn again; at start-up alone can no set be left.
      ChooseSet();
      RedrawMainScreen();
      break;
    case kUtilityMenuItem:
      UtilityMenu();
      break;
    default:
      break;
  }
}
