// SPDX-License-Identifier: MIT
// Waits and long work that the user can always end. The terminal's key wait
// watches its own descriptors; everything else that may block (the printer,
// its spooler) waits here, on its descriptors together with the self-pipe the
// signal handlers write to and the terminal's input. So an end signal, Ctrl+C
// or Ctrl+\ typed, or the terminal going away (a hang-up) ends the program
// (program::ProgramEnd) within one wake-up, whatever the wait was for. Keys
// typed meanwhile stay in the keyboard buffer for later, as type-ahead did; a
// resize redraws the screen.
#pragma once
#include <poll.h>

#include <span>

namespace interruptible {

// The descriptors that wake a wait besides its own: the read end of the
// signal self-pipe and the terminal's input; -1 for none (the screenless machine).
void Watch(int wakeFd, int inputFd);
void Reset();

// Waits until one of fds is ready (their revents say which) or timeoutMs has
// passed (-1: no limit). False on the time-out.
bool Wait(std::span<pollfd> fds, int timeoutMs);

// One step of work that may run long, such as a card of a loop over the
// cards: a noted end signal ends the program at once, and about every 10 ms
// the terminal is looked at as a wait would.
void Step();

}  // namespace interruptible
