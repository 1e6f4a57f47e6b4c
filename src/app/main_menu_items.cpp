// Items whose operations do not exist yet return at once.
#include "app/main_menu_items.h"

#include "app/main_menu.h"
#include "cards/add_cards.h"
#include "setfiles/choose_set.h"
#include "setfiles/create_set.h"

void RunMainMenuItem(int item) {
  switch (item) {
    case 1:
      AddCards();
      break;
    case 2:
      CreateSet();
      break;
    case 6:
      ChooseSet();
      RedrawMainScreen();
      break;
    default:
      break;
  }
}
