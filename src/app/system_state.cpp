// SPDX-License-Identifier: MIT
#include "app/system_state.h"

#include "app/parse_number.h"
#include "app/shell_state.h"
#include "selector/file_list.h"
#include "setfiles/open_set.h"
#include "ui/windows.h"

// Puts the globals back by calling each module's own reset, then clears ParseError directly.
void ResetSystemState() {
  ResetWindows();
  ResetShellState();
  ResetOpenSet();
  ResetFileList();
  ParseError = 0;
}
