// SPDX-License-Identifier: MIT
// What ties the menus and operations together, for the whole run.
#pragma once
#include <cstdint>

#include "ui/menu.h"

// True from the start of MainMenu on; tells ChooseSet a start-up call from "Load a New File".
extern bool MainMenuRunning;
// Ends the loop of the menu that is running.
extern bool MenuDone;
// The main menu's choice while a sub-menu or EditCard uses the shared Menu record.
extern int16_t SavedMainChoice;
// The one menu record that every menu of the program fills before MenuSelect.
extern MenuRec Menu;
// The shapes that "hide cursor" and "show cursor" give the cursor.
extern uint16_t HideShape;
extern uint16_t ShowShape;
// The key read at the title screen.
extern uint8_t LastKey;

// "hide cursor" and "show cursor": a second hide or show changes nothing, so
// every show brings back the shape the cursor had before it was first hidden.
void HideCursor();
void ShowCursor();

void ResetMenuState();
