// SPDX-License-Identifier: MIT
// The Information, Printer and Utility menus: each a light-bar menu in a
// window of its own over the main screen. They borrow the shared Menu record
// and give the main menu's choice back when they close.
#pragma once

void InformationMenu();
void PrinterMenu();
void UtilityMenu();
