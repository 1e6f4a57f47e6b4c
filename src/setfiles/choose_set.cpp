// SPDX-License-Identifier: MIT
#include "setfiles/choose_set.h"

#include <string>

#include "app/farewell.h"
#include "app/main_menu.h"
#include "ui/menu_state.h"
#include "system/version.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/program.h"
#include "selector/select_file.h"
#include "setfiles/create_set.h"
#include "setfiles/open_set.h"
#include "ui/attr.h"
#include "ui/cells.h"
#include "ui/windows.h"
#include "ui/wintext.h"

uint8_t SelectStatus = 0;

namespace {

constexpr uint8_t kPlainFiles = 47;  // read-only, hidden, system, volume label, archive; no directories

enum class Next { Return, AnotherPass };

void OpenStartScreen() {
  FillCells(1, 1, 25, 80, ' ', MakeAttr(0, 7));
  OpenWindow(4, 3, 21, 75, MakeAttr(15, 1), 4, 0, 0);
  WindowTitle(std::string("CARDOLOG v") + kVersion, 2);
  WriteCentred("Please select the set to work with:", 2);
}

Next OnePass() {
  OpenStartScreen();
  SetFileName = "*.set";
  console::SetTextColour(15);
  console::SetBackground(1);
  SelectFile(SetFileName, kPlainFiles, SelectStatus);
  switch (SelectStatus) {
    case 0:
      LoadSet();
      CloseWindow();
      return Next::Return;
    case 1:
      CreateSet();
      CloseWindow();
      return Next::AnotherPass;
    case 2:
      console::Clear();
      console::SetTextColour(12);
      console::WriteLine("Bad template error.  Please report to author!");
      CloseWindow();
      return Next::Return;
    case 3:
      if (MainMenuRunning) {
        CloseWindow();
        RedrawMainScreen();
        return Next::Return;
      }
      CreateSet();
      CloseWindow();
      if (CreationCancelled) {
        ShowFarewell();
        ShowCursor();
        program::Halt(1);
      }
      return Next::AnotherPass;
    default:
      console::SetTextColour(15);
      console::SetBackground(1);
      console::WriteLine("The disk drive door is open, or you put the disk in the wrong drive");
      console::WriteLine("Please correct the problem and press any key.");
      // The key has no further effect: an extended key's scan code is read too,
      // so that it does not act on the menu that follows.
      if (keyboard::ReadKeyOrClick() == 0) keyboard::ReadKey();
      CloseWindow();
      return Next::Return;
  }
}

}  // namespace

void ChooseSet() {
  while (OnePass() == Next::AnotherPass) {
  }
}
