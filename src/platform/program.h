// SPDX-License-Identifier: MIT
// The ways the program ends. Every end (a normal halt, a run-time error, a
// signal) is an exception that unwinds to main(), which restores the
// terminal; tests catch the same exception instead of seeing a process exit.
#pragma once
#include <string>
#include <string_view>

namespace program {

// The exit status of an internal error, also that of run-time error 1
// (invalid function): exit status 1 is kept for the one end it has always
// meant, the file selector left at start-up without a set.
inline constexpr int kInternalErrorStatus = 70;

// The exit status of a failure with DOS code dosCode.
constexpr int ExitStatusOf(int dosCode) { return dosCode == 1 ? kInternalErrorStatus : dosCode; }

struct ProgramEnd {
  int code;  // the exit status
  std::string message;  // "Runtime error N at PLACE", or empty; PLACE as raw bytes, see printable.h
  bool bySignal = false;  // an end signal (or its key): the user wants out now
  // The system's words for the failure (strerror), or empty. Only the line
  // on stderr carries it: the screen shows what the original showed.
  std::string reason;
};

// "Runtime error N at PLACE" said where the user sees it (the console's
// line of pc/run_error, which the services install), then the end with exit
// code N (kInternalErrorStatus for N = 1) and the reason.
[[noreturn]] void RunError(int code, std::string_view place, std::string_view reason = {});
// Says the run-time error's line: its head ("Runtime error N at ") and the
// place as the raw bytes RunError was given.
using RunErrorLine = void (*)(std::string_view head, std::string_view place);
void SayRunErrorsWith(RunErrorLine say);
// The end with an exit code and nothing said.
[[noreturn]] void Halt(int code);

// Async-signal-safe: remembers a signal that is to end the program.
void NoteSignal(int signal);
// Ends the program with 128 + the signal's number if a signal was noted.
void CheckSignals();
// Whether a signal that is to end the program has been noted and not yet acted on.
bool SignalPending();
// For a system call that failed with err: true when a signal only
// interrupted it, so that it is to be tried again; a noted end signal ends
// the program here instead, so that no retry outlives it.
bool RetryAfter(int err);
// Forgets a noted signal and who says the run-time error's line.
void Reset();

}  // namespace program
