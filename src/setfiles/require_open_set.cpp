// SPDX-License-Identifier: MIT
#include "setfiles/require_open_set.h"

#include "setfiles/error_window.h"
#include "setfiles/open_set.h"

// Goes by the open file, not SetFileName, which stays filled after CloseSetFile.
bool RequireOpenSet() {
  if (IsSetOpen()) return true;
  ShowSetError("No set is open.", "Choose one with \"Load a New File\".");
  return false;
}
