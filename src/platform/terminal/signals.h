// SPDX-License-Identifier: MIT
// The terminal's signal handlers and the self-pipe they write to. End
// signals are noted for program::CheckSignals; a resize and a suspension
// (Ctrl+Z from outside, SIGTSTP) are noted here. Each wakes a wait that polls
// the pipe.
#pragma once

namespace signals {

// Creates the pipe and installs the handlers; false when no pipe could be made.
bool Install();
// The pipe's read end, for poll.
int WakeFd();
// Empties the pipe after poll said it is readable.
void DrainWake();
// Wakes the pipe again for a resize, a suspension or an end signal still to
// be acted on, after a wait other than the key wait has emptied it.
void WakeAgain();

bool ResizePending();
// Notes a resize to apply, as SIGWINCH does (after a suspension).
void NoteResize();
// True once per resize noted since the last call.
bool TakeResize();
bool TakeSuspend();

// From now on output to the terminal from the background (the end's lines
// on stderr, under stty tostop) never stops the process.
void IgnoreBackgroundOutputStops();
// Stops the process as a job does for the signal (SIGTSTP: suspended;
// SIGTTOU: waiting to be in the foreground), and returns once it is continued.
void StopAsJob(int signal);

}  // namespace signals
