// SPDX-License-Identifier: MIT
// The buffer holds whole keystrokes; `pending` is the scan code half of an
// extended key already handed out by one of the readers. Before the program
// blocks for a key, every record written since its last sync goes to the
// disk, so a card filed before the wait survives a power cut; the screen is
// shown after that. Keys typed ahead (already buffered, or waiting on the
// terminal) are taken without that pause, so a pasted list costs one sync.
#include "platform/keyboard.h"

#include <deque>
#include <optional>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/record_files.h"

namespace keyboard {
namespace {

struct KeyboardState {
  std::deque<PcKey> buffer;
  std::optional<uint8_t> pending;
};

KeyboardState state;

bool Waiting() { return state.pending.has_value() || !state.buffer.empty(); }

uint8_t Read(uint8_t extendedMarker) {
  WaitForKey();
  if (state.pending) {
    const uint8_t code = *state.pending;
    state.pending.reset();
    return code;
  }
  const PcKey key = state.buffer.front();
  state.buffer.pop_front();
  if (key.ascii != 0) return key.ascii;
  state.pending = key.scan;
  return extendedMarker;
}

}  // namespace

void Push(PcKey key) { state.buffer.push_back(key); }

bool KeyPressed() {
  if (Waiting()) return true;
  platform::CurrentBackend().FetchKeys(false);
  return Waiting();
}

void WaitForKey() {
  if (Waiting()) return;
  platform::CurrentBackend().FetchKeys(false);
  if (!Waiting()) dosfile::SyncWrittenFiles();
  display::Present();
  while (!Waiting()) platform::CurrentBackend().FetchKeys(true);
}

uint8_t ReadKey() { return Read(0); }

uint8_t ReadDeviceChar() { return Read(27); }

void Reset() { state = KeyboardState{}; }

}  // namespace keyboard
