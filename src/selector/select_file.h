// SPDX-License-Identifier: MIT
// The file picker: the names matching a wildcard template in pages of up to
// 60 (four columns of 15), a pointer moved with the arrow keys over the page
// on the screen, Enter (or Esc) to take a name, F1 to start again, F2 to
// leave. It keeps a copy of the screen while it runs and puts it back.
#pragma once
#include <cstdint>
#include <string>

// SelectFile's status.
constexpr uint8_t kNameTaken = 0;        // templ = directory prefix + name
constexpr uint8_t kNothingMatched = 1;   // templ empty
constexpr uint8_t kNoSuchDirectory = 2;  // templ empty
constexpr uint8_t kLeftWithF2 = 3;       // templ empty
constexpr uint8_t kSearchError = 4;      // any other search error; templ unchanged

// On return the console window is the whole screen.
void SelectFile(std::string& templ, uint8_t attributes, uint8_t& status);

// The selector's state while it runs.
extern int16_t ShowIndex;     // the next name of FileList to show
extern uint8_t OnPage;        // names on the page on the screen
extern uint8_t PointerItem;   // 1..OnPage
