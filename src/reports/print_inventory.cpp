// SPDX-License-Identifier: MIT
#include "reports/print_inventory.h"

#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "reports/report_page.h"
#include "setfiles/require_open_set.h"
#include "ui/attr.h"
#include "ui/windows.h"
#include "ui/wintext.h"

// Confirms in a pop-up window, then prints a page per set to complete; returns at once when
// RequireOpenSet fails.
void PrintInventory() {
  if (!RequireOpenSet()) return;
  OpenWindow(10, 13, 10, 65, MakeAttr(15, 1), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle("Printer:  Inventory Print", 1);
  WriteAt("This prints a list of all cards in all open sets.", 3, 2);
  WriteAt("Print Options:", 3, 4);
  WriteAt("Press <ENTER> to print all sets.", 3, 6);
  WriteAt("Press <ESC> to quit.", 3, 8);
  // Any key other than Esc starts printing, not just Enter.
  if (keyboard::ReadKey() == keys::Esc) {
    CloseWindow();
    return;
  }
  // PrintReportPages writes its progress lines through the console, so its background is set to
  // the window's own, 1.
  console::SetBackground(1);
  ClearWindow();
  PrintReportPages(ReportKind::Inventory);
  CloseWindow();
}
