// SPDX-License-Identifier: MIT
// The operations behind the sub-menus' items.
#include "app/screens/sub_menu_actions.h"

#include "app/screens/info_screens.h"
#include "cards/change_set_size.h"
#include "cards/change_sets_to_complete.h"
#include "cards/range_change.h"
#include "reports/export_card_list.h"
#include "reports/print_inventory.h"
#include "reports/print_missing.h"

// Each function turns the item number chosen in its sub-menu into one operation and returns once
// that has run, so that the menu loop can offer the menu again. RunSubMenu calls them through its
// action pointer, and passes on neither Esc nor the exit item.
void RunInformationItem(int item) {
  if (item == kVersionInfoItem) ShowVersionInfo();
  if (item == kEchoInfoItem) ShowEchoInfo();
  if (item == kSupportInfoItem) ShowSupportInfo();
}

void RunPrinterItem(int item) {
  if (item == kPrintInventoryItem) PrintInventory();
  if (item == kPrintMissingItem) PrintMissing();
}

void RunUtilityItem(int item) {
  switch (item) {
    case kChangeSetSizeItem:
      ChangeSetSize();
      break;
    case kChangeSetsToCompleteItem:
      ChangeSetsToComplete();
      break;
    case kRangeChangeItem:
      RangeChange();
      break;
    case kExportCardListItem:
      ExportCardList();
      break;
    // A number without an operation, such as kUtilityExitItem (5), does nothing.
    default:
      break;
  }
}
