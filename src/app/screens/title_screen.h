// SPDX-License-Identifier: MIT
// The title screen shown once at start-up.
#pragma once

// The program's name and version in large letters on the graphics screen,
// until one key; back in text mode afterwards with the text screen as it
// was. Skipped when graphics cannot start on this machine.
void ShowTitleScreen();
