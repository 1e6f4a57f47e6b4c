// SPDX-License-Identifier: MIT
// Bytes to the terminal. While the program runs a write waits for a
// terminal that is slow or stopped, watching the keyboard meanwhile (keys
// typed then are read as at a key wait, so that Ctrl+C and Ctrl+\ act), but
// an end signal ends the wait, even once part of the bytes is taken, and no
// write waits once an end is pending: the rest is not sent, no exception is
// thrown, and the signal is acted on at the next point where that is safe.
// On the way out nothing waits longer than the time given for leaving, and
// what a terminal that fell behind has not read yet is discarded, so that a
// terminal that takes no output cannot keep the program alive and the
// restoring bytes find room.
#pragma once
#include <chrono>
#include <functional>
#include <string_view>

namespace terminal_output {

// The terminal the program writes to (its standard output), for which the
// program keeps a description of its own, so that the non-blocking writes
// never make the shell's descriptor non-blocking; -1 to give it up.
void UseTerminal(int fd);
// The terminal's input and what reads it while a write waits for room;
// ReadKeys may note an end signal (program::NoteSignal), never throws, and
// never writes. An empty function for none.
void WatchInput(int inputFd, std::function<void()> readKeys);
// Everything to fd; false when not all of it was sent.
bool Write(int fd, std::string_view bytes);
// From now on the writes are given up once this time has passed. The
// terminal (terminalFd; -1 for one that is not the program's now) first
// loses what it has not read when its last write was cut short or it has no
// room now: the restoring bytes then find room, and start past any
// sequence cut in half.
void Leaving(std::chrono::milliseconds budget, int terminalFd);

}  // namespace terminal_output
