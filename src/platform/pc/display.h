// SPDX-License-Identifier: MIT
// When the text memory reaches the screen, and at what pace. Every cell the
// window toolkit transfers costs one horizontal retrace of the original
// display (about 63.6 us of virtual time); whenever a frame's worth of that
// time (1/60 s) has gone by, the screen is shown, and with pacing on the
// program sleeps so that drawing is as fast as the original and no faster.
#pragma once

namespace display {

// The wait for one retrace before a cell is transferred.
void CellTransferred();
// While interrupts are held off (one row of cells) no frame is shown.
void HoldInterrupts();
void AllowInterrupts();
// Shows the screen now; used before every wait for a key.
void Present();
// The text memory was changed outside the cell layer (console output).
void Touched();

// What holds before any frame goes out: the services make every record
// written since the last sync durable, so that a frame reporting a filed
// card comes after that card's sync. It never throws (a frame may go out
// from a destructor); false holds the frame back until the next chance.
using BeforeFrame = bool (*)();
void DoBeforeFrames(BeforeFrame hook);

// Virtual time spent on retraces since the last reset, in nanoseconds.
long long VirtualNanoseconds();
void Reset();

}  // namespace display
