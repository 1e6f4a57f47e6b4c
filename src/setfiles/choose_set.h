// SPDX-License-Identifier: MIT
// Choosing the set to work with: the start screen, the file selector over
// "*.set", and what each of the selector's outcomes leads to. Every pass
// closes its own start screen, so the window stack is the same afterwards.
#pragma once
#include <cstdint>

// The sets the selector lists: these names, these entries.
constexpr const char* kSetFilesTemplate = "*.set";
constexpr uint8_t kSetFileAttributes = 47;  // read-only, hidden, system, volume label, archive; no directories

// The status the file selector returned in the last pass.
extern uint8_t SelectStatus;

// How the choice ended; what follows (the main screen drawn again, the
// program's end) is the caller's.
enum class SetChoice {
  Done,            // a set opened, or a problem shown
  BackToTheMenu,   // from the main menu's "Load a New File", F2, or no set file and no new one: the set open stays
  NoSetAtStartUp,  // F2 at start-up, then no set created
};

SetChoice ChooseSet();
