// SPDX-License-Identifier: MIT
// The main screen (a header window above the menu window) and its menu loop.
#pragma once

// Runs the main menu until the user quits; the farewell window is then on screen.
void MainMenu();
// Paints the main screen anew: after "Load a New File", and when the user left the file selector.
void RedrawMainScreen();
