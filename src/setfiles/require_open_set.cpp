#include "setfiles/require_open_set.h"

#include "platform/keyboard.h"
#include "setfiles/open_set.h"
#include "ui/attr.h"
#include "ui/windows.h"
#include "ui/wintext.h"

bool RequireOpenSet() {
  if (SetFileOpen()) return true;
  OpenWindow(12, 20, 7, 40, MakeAttr(14, 4), 4, 2, 1);
  WindowTitle(" [ ERROR ] ", 2);
  WriteCentred("No set is open.", 2);
  WriteCentred("Choose one with \"Load a New File\".", 3);
  WriteCentred("Press a key.", 5);
  keyboard::ReadKey();
  CloseWindow();
  return false;
}
