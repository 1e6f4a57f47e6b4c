// SPDX-License-Identifier: MIT
#include "app/screens/farewell.h"

#include "ui/attr.h"
#include "ui/cells.h"
#include "ui/windows.h"
#include "ui/wintext.h"

// Paints all 25 rows of 80 columns first, and leaves its window open so that the thanks stay
// visible.
void ShowFarewell() {
  FillCells(1, 1, 25, 80, ' ', MakeAttr(15, 1));
  OpenWindow(9, 16, 7, 52, MakeAttr(0, 7), kDoubleFrame, kNoShadow, kOpenAtOnce);
  WriteCentred("Thank you for using CARDOLOG!", 2);
  WriteCentred("CARDOLOG - a card set keeper for collectors", 3);
}
