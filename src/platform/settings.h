// SPDX-License-Identifier: MIT
// The program's on/off settings in the environment (CARDOLOG_MOUSE,
// CARDOLOG_PACING): each is on unless it says off, 0, no or false, in any
// case.
#pragma once

namespace settings {

bool On(const char* variable);
// Whether a value is one of the words that turn a setting off.
bool SaysOff(const char* value);

}  // namespace settings
