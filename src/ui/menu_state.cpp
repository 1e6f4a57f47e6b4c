// SPDX-License-Identifier: MIT
#include "ui/menu_state.h"

#include "platform/pc/video.h"
#include "ui/cursor.h"

// Holds the state the menus share and swaps the cursor between its two shapes; both functions
// check visibility first, so that a repeated call cannot swap the shapes the wrong way round.
bool MainMenuRunning = false;
bool MenuDone = false;
int16_t SavedMainChoice = 0;
MenuRec Menu;
uint16_t HideShape = HiddenCursor;
uint16_t ShowShape = 0;
uint8_t LastKey = 0;

void HideCursor() {
  if (video::CursorVisible()) SwapCursorShape(ShowShape, HideShape);
}

void ShowCursor() {
  if (!video::CursorVisible()) SwapCursorShape(HideShape, ShowShape);
}

void ResetMenuState() {
  MainMenuRunning = false;
  MenuDone = false;
  SavedMainChoice = 0;
  Menu = MenuRec{};
  HideShape = HiddenCursor;
  ShowShape = 0;
  LastKey = 0;
}
