// SPDX-License-Identifier: MIT
// Yellow on red with a shadow, the title " [ ERROR ] " in the top frame. The
// key that closes it is read whole, an extended key's scan code included, so
// that it does not act on the menu that follows.
#include "setfiles/error_window.h"

#include "platform/pc/keyboard.h"
#include "ui/attr.h"
#include "ui/windows.h"
#include "ui/wintext.h"

void ShowSetError(std::string_view first, std::string_view second) {
  OpenWindow(12, 20, 7, 40, MakeAttr(14, 4), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle(" [ ERROR ] ", 2);
  WriteCentred(first, 2);
  WriteCentred(second, 3);
  if (KeyPrompt("Press a key.", 5) == 0) keyboard::ReadKey();
  CloseWindow();
}
