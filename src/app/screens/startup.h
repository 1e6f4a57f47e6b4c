// SPDX-License-Identifier: MIT
// The program from start-up to its end, on whatever machine the platform set up.
#pragma once

// Start-up, the main menu until the user quits, and the shutdown. Returns
// when the program is to end with exit code 0; every other end is a
// program::ProgramEnd.
void RunProgram();
