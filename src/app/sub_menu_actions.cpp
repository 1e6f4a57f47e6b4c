// SPDX-License-Identifier: MIT
// The operations behind the sub-menus' items.
#include "app/sub_menu_actions.h"

#include "app/info_screens.h"
#include "cards/change_set_size.h"
#include "cards/change_sets_to_complete.h"
#include "cards/range_change.h"
#include "reports/export_card_list.h"
#include "reports/print_inventory.h"
#include "reports/print_missing.h"

// Maps a sub-menu's item number, counted from 1, to its operation; RunSubMenu calls these through
// a function pointer and handles the last item itself.
void RunInformationItem(int item) {
  if (item == 1) ShowVersionInfo();
  if (item == 2) ShowEchoInfo();
  if (item == 3) ShowSupportInfo();
}

void RunPrinterItem(int item) {
  if (item == 1) PrintInventory();
  if (item == 2) PrintMissing();
}

// The numbers follow the item order in UtilityMenu, so 3 is "Range Change"; reorder both together.
void RunUtilityItem(int item) {
  switch (item) {
    case 1:
      ChangeSetSize();
      break;
    case 2:
      ChangeSetsToComplete();
      break;
    case 3:
      RangeChange();
      break;
    case 4:
      ExportCardList();
      break;
    default:
      break;
  }
}
