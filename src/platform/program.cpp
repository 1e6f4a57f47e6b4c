// SPDX-License-Identifier: MIT
#include "platform/program.h"

#include <cerrno>
#include <csignal>


namespace program {
namespace {
// Every end of the program here is a thrown ProgramEnd. A signal is only noted in a flag, and
// becomes that exception when CheckSignals next runs, directly or through RetryAfter.
volatile std::sig_atomic_t noted_signal = 0;
RunErrorLine say_run_error = nullptr;
}  // namespace

void SayRunErrorsWith(RunErrorLine say) { say_run_error = say; }

void RunError(int code, std::string_view place, std::string_view reason) {
  const std::string head = "Runtime error " + std::to_string(code) + " at ";
  if (say_run_error != nullptr) say_run_error(head, place);
  throw ProgramEnd{ExitStatusOf(code), head + std::string(place), false, std::string(reason)};
}

void Halt(int code) { throw ProgramEnd{code, {}, false, {}}; }

void NoteSignal(int signal) { noted_signal = signal; }

void CheckSignals() {
  const int signal = noted_signal;
  if (signal != 0) {
    // Cleared before the throw, so that a later check does not throw again for the same signal.
    noted_signal = 0;
    throw ProgramEnd{128 + signal, {}, true, {}};
  }
}

bool RetryAfter(int err) {
  if (err != EINTR) return false;
  // An interrupted call is retried only if no signal is noted; otherwise this throws.
  CheckSignals();
  return true;
}

bool SignalPending() { return noted_signal != 0; }

void Reset() {
  noted_signal = 0;
  say_run_error = nullptr;
}

}  // namespace program
