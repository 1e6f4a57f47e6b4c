// SPDX-License-Identifier: MIT
#pragma once

// The blue screen with the farewell window; it stays on screen after the program ends.
void ShowFarewell();
