// SPDX-License-Identifier: MIT
#include "app/startup.h"

#include "app/main_menu.h"
#include "ui/menu_state.h"
#include "app/title_screen.h"
#include "platform/pc/console.h"
#include "platform/printer/printer.h"
#include "setfiles/choose_set.h"
#include "setfiles/open_set.h"

void RunProgram() {
  printer::Open(printer::DestinationFromEnvironment());
  console::Clear();
  ShowTitleScreen();
  MainMenuRunning = false;
  ChooseSet();
  console::Clear();
  MainMenu();
  // AddCards, for one, leaves the cursor hidden when it ends, so it is turned on again here,
  // whatever the menu ran, before RunProgram returns.
  ShowCursor();
  CloseSetFile();
  printer::Close();
}
