// SPDX-License-Identifier: MIT
// The operations behind the sub-menus' items (all but "Exit back").
#pragma once

// Each sub-menu's items as MenuSelect numbers them; "Exit back" is the last.
enum InformationItem : int { kVersionInfoItem = 1, kEchoInfoItem, kSupportInfoItem, kInformationExitItem };
enum PrinterItem : int { kPrintInventoryItem = 1, kPrintMissingItem, kPrinterExitItem };
enum UtilityItem : int {
  kChangeSetSizeItem = 1,
  kChangeSetsToCompleteItem,
  kRangeChangeItem,
  kExportCardListItem,
  kUtilityExitItem,
};

void RunInformationItem(int item);
void RunPrinterItem(int item);
void RunUtilityItem(int item);
