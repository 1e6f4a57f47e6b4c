// SPDX-License-Identifier: MIT
#include "setfiles/choose_set.h"

#include <string>

#include "ui/menu_state.h"
#include "system/version.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "selector/select_file.h"
#include "setfiles/create_set.h"
#include "setfiles/open_set.h"
#include "ui/attr.h"
#include "ui/cells.h"
#include "ui/windows.h"
#include "ui/wintext.h"

// Runs passes of the start screen until one ends with Next::Return. SelectFile overwrites
// SetFileName with the name taken, and LoadSet then opens the set under that name. A pass that
// went through CreateSet is followed by another, because a new set is left closed and has to be
// picked from the list.
uint8_t SelectStatus = 0;

namespace {

// What a pass leads to: the end of the choice, or another pass.
struct Next {
  bool again = false;
  SetChoice choice = SetChoice::Done;
};
constexpr Next kAnotherPass{true, SetChoice::Done};

void OpenStartScreen() {
  FillCells(1, 1, 25, 80, ' ', MakeAttr(0, 7));
  OpenWindow(4, 3, 21, 75, MakeAttr(15, 1), kDoubleRulesFrame, kNoShadow, kOpenAtOnce);
  WindowTitle(std::string("CARDOLOG v") + kVersion, 2);
  WriteCentred("Please select the set to work with:", 2);
}

// The selector leaves its template, or nothing, in SetFileName; when no set
// is chosen, the open set keeps its own name.
Next OnePass() {
  OpenStartScreen();
  const std::string openSetsName = OpenSet.SetFileName;
  OpenSet.SetFileName = kSetFilesTemplate;
  console::SetTextColour(15);
  console::SetBackground(1);
  SelectFile(OpenSet.SetFileName, kSetFileAttributes, SelectStatus);
  switch (SelectStatus) {
    case kNameTaken:
      LoadSet();
      CloseWindow();
      return {};
    case kNothingMatched:
      CreateSet();
      CloseWindow();
      // From the main menu a "no" goes back to it, with the set that was open.
      if (CreationCancelled && MainMenuRunning) {
        OpenSet.SetFileName = openSetsName;
        return {false, SetChoice::BackToTheMenu};
      }
      return kAnotherPass;
    case kNoSuchDirectory:
      console::Clear();
      console::SetTextColour(12);
      console::WriteLine("Bad template error.  Please report to author!");
      CloseWindow();
      OpenSet.SetFileName = openSetsName;
      return {};
    case kLeftWithF2:
      if (MainMenuRunning) {
        CloseWindow();
        OpenSet.SetFileName = openSetsName;
        return {false, SetChoice::BackToTheMenu};
      }
      CreateSet();
      CloseWindow();
      if (CreationCancelled) return {false, SetChoice::NoSetAtStartUp};
      return kAnotherPass;
    default:
      console::SetTextColour(15);
      console::SetBackground(1);
      console::WriteLine("The disk drive door is open, or you put the disk in the wrong drive");
      console::WriteLine("Please correct the problem and press any key.");
      // The key has no further effect: an extended key's scan code is read too,
      // so that it does not act on the menu that follows.
      if (keyboard::ReadKeyOrClick() == 0) keyboard::ReadKey();
      CloseWindow();
      OpenSet.SetFileName = openSetsName;
      return {};
  }
}

}  // namespace

SetChoice ChooseSet() {
  for (;;) {
    const Next next = OnePass();
    if (!next.again) return next.choice;
  }
}
