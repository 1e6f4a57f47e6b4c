#include "app/startup.h"

#include "app/main_menu.h"
#include "app/shell_state.h"
#include "platform/console.h"
#include "setfiles/choose_set.h"
#include "setfiles/open_set.h"

void RunProgram() {
  console::Clear();
  MainMenuRunning = false;
  ChooseSet();
  console::Clear();
  MainMenu();
  ShowCursor();
  CloseSetFile();
}
