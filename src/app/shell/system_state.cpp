// SPDX-License-Identifier: MIT
#include "app/shell/system_state.h"

#include "system/parse_number.h"
#include "ui/menu_state.h"
#include "selector/file_list.h"
#include "setfiles/open_set.h"
#include "ui/windows.h"

// Runs the modules' own resets, then clears ParseError, which is set to 0 directly.
void ResetSystemState() {
  ResetWindows();
  ResetMenuState();
  ResetOpenSet();
  ResetFileList();
  ParseError = 0;
}
