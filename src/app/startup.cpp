#include "app/startup.h"

#include "app/main_menu.h"
#include "app/shell_state.h"
#include "platform/console.h"

void RunProgram() {
  console::Clear();
  MainMenuRunning = false;
  console::Clear();
  MainMenu();
  ShowCursor();
}
