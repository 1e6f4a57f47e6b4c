#include "app/system_state.h"

#include "app/shell_state.h"
#include "selector/file_list.h"
#include "ui/windows.h"

void ResetSystemState() {
  ResetWindows();
  ResetShellState();
  ResetFileList();
}
