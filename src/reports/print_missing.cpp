// SPDX-License-Identifier: MIT
// Unlike the inventory it first blanks the console window (the Printer
// menu's interior), sets no console colour for its progress lines, and
// leaves the console background red when it has printed.
#include "reports/print_missing.h"

#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "reports/report_page.h"
#include "setfiles/require_open_set.h"
#include "ui/attr.h"
#include "ui/windows.h"
#include "ui/wintext.h"

void PrintMissing() {
  if (!RequireOpenSet()) return;
  console::Clear();
  OpenWindow(10, 13, 10, 65, MakeAttr(15, 1), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle("Printer:  Missing Report", 1);
  WriteAt("This prints a list of all missing cards in all open sets.", 3, 2);
  WriteCentred("Press <ENTER> to print or <ESC> to abort:", 5);
  if (keyboard::ReadKey() == keys::Esc) {
    CloseWindow();
    return;
  }
  ClearWindow();
  PrintReportPages(ReportKind::Missing);
  CloseWindow();
  console::SetBackground(4);
}
