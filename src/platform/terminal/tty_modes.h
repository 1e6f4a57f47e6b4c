// SPDX-License-Identifier: MIT
// The terminal's line discipline: raw while the program runs, the user's
// own modes given back at the end and while the program is suspended.
#pragma once

namespace tty_modes {

// No echo, no line editing, no signals from keys: from the first moment on
// a key typed is a key the program reads, and Ctrl+C, Ctrl+Z and Ctrl+\ are
// handled as keys. The modes found are kept for Restore.
void MakeRaw();
// The modes MakeRaw found, at once (not after the output drains: a terminal
// that takes no output must not hold the program); nothing when it found none.
void Restore();
// Whether the program's process group owns the terminal now (true when
// that cannot be told): a job in the background leaves the modes alone.
bool InForeground();

}  // namespace tty_modes
