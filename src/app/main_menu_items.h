// SPDX-License-Identifier: MIT
// The operations behind the main menu's items 1 to 7.
#pragma once

void RunMainMenuItem(int item);
