// SPDX-License-Identifier: MIT
// The operations behind the main menu's items.
#pragma once

// The main menu's items as MenuSelect numbers them; 0 is Esc.
enum MainMenuItem : int {
  kAddCardsItem = 1,
  kCreateSetItem,
  kEditCardItem,
  kInformationMenuItem,
  kPrinterMenuItem,
  kLoadFileItem,
  kUtilityMenuItem,
  kQuitItem,
};

void RunMainMenuItem(int item);
