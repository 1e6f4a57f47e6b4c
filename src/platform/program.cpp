#include "platform/program.h"

#include <csignal>

#include "platform/console.h"

namespace program {
namespace {
volatile std::sig_atomic_t noted_signal = 0;
}

void RunError(int code, std::string_view place) {
  std::string message = "Runtime error " + std::to_string(code) + " at " + std::string(place);
  console::WriteLine(message);
  throw ProgramEnd{code, message};
}

void Halt(int code) { throw ProgramEnd{code, {}}; }

void NoteSignal(int signal) { noted_signal = signal; }

void CheckSignals() {
  const int signal = noted_signal;
  if (signal != 0) {
    noted_signal = 0;
    throw ProgramEnd{128 + signal, {}};
  }
}

void Reset() { noted_signal = 0; }

}  // namespace program
