// SPDX-License-Identifier: MIT
#include "app/screens/startup.h"

#include "app/screens/farewell.h"
#include "app/screens/main_menu.h"
#include "ui/menu_state.h"
#include "app/screens/title_screen.h"
#include "platform/pc/console.h"
#include "platform/printer/printer.h"
#include "platform/program.h"
#include "setfiles/choose_set.h"
#include "setfiles/open_set.h"

void RunProgram() {
  printer::Open(printer::DestinationFromEnvironment());
  console::Clear();
  ShowTitleScreen();
  MainMenuRunning = false;
  if (ChooseSet() == SetChoice::NoSetAtStartUp) {
    // No set to work with: the program ends as after "Quit", but with exit code 1.
    ShowFarewell();
    ShowCursor();
    program::Halt(1);
  }
  console::Clear();
  MainMenu();
  ShowCursor();
  CloseSetFile();
  printer::Close();
}
