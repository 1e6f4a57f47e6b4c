// SPDX-License-Identifier: MIT
// The buffer holds whole keystrokes; `pending` is the scan code half of an
// extended key already handed out by one of the readers.
#include "platform/pc/keyboard.h"

#include <deque>
#include <optional>

#include "platform/backend.h"
#include "platform/pc/keys.h"

namespace keyboard {
namespace {

struct Entry {
  bool isMouse = false;
  PcKey key{};
  MouseEvent mouse;
  bool soft = false;  // a soft line end
};

struct KeyboardState {
  std::deque<Entry> buffer;
  std::size_t keys = 0;  // of the entries, how many are keys
  std::optional<uint8_t> pending;
  bool softRead = false;
  BeforeWaiting beforeWaiting = nullptr;
};

KeyboardState state;

bool Waiting() { return state.pending.has_value() || state.keys > 0; }
bool AnythingWaiting() { return state.pending.has_value() || !state.buffer.empty(); }

uint8_t TakeKey(uint8_t extendedMarker) {
  state.softRead = false;
  if (state.pending) {
    const uint8_t code = *state.pending;
    state.pending.reset();
    return code;
  }
  const PcKey key = state.buffer.front().key;
  state.softRead = state.buffer.front().soft;
  state.buffer.pop_front();
  --state.keys;
  if (key.ascii != 0) return key.ascii;
  state.pending = key.scan;
  return extendedMarker;
}

uint8_t Read(uint8_t extendedMarker) {
  WaitForKey();
  while (!state.pending && state.buffer.front().isMouse) state.buffer.pop_front();
  return TakeKey(extendedMarker);
}

// Before the program blocks. Only a key already buffered is sure to be read
// without blocking: a mouse event may be passed over, so it does not count
// as typed ahead.
void BeforeBlocking() {
  backend::Current().FetchKeys(false);
  if (state.beforeWaiting != nullptr) state.beforeWaiting(Waiting());
}

}  // namespace

void Push(PcKey key) {
  state.buffer.push_back({false, key, {}});
  ++state.keys;
}

void PushSoftLineEnd() {
  state.buffer.push_back({false, Plain(keys::Enter), {}, true});
  ++state.keys;
}

void PushMouse(const MouseEvent& event) { state.buffer.push_back({true, {}, event}); }

bool KeyPressed() {
  if (Waiting()) return true;
  backend::Current().FetchKeys(false);
  return Waiting();
}

void WaitForKey() {
  if (Waiting()) return;
  BeforeBlocking();
  while (!Waiting()) backend::Current().FetchKeys(true);
}

void WaitForInput() {
  if (AnythingWaiting()) return;
  BeforeBlocking();
  while (!AnythingWaiting()) backend::Current().FetchKeys(true);
}

Input ReadInput() {
  WaitForInput();
  if (!state.pending && state.buffer.front().isMouse) {
    const MouseEvent event = state.buffer.front().mouse;
    state.buffer.pop_front();
    return {true, 0, event};
  }
  return {false, TakeKey(0), {}};
}

bool MouseWaiting() { return !state.pending && !state.buffer.empty() && state.buffer.front().isMouse; }

uint8_t ReadKeyOrClick() {
  for (;;) {
    const Input input = ReadInput();
    if (!input.isMouse) return input.key;
    if (input.mouse.press && input.mouse.button == kLeftButton) return kClickKey;
  }
}

bool SoftLineEndRead() { return state.softRead; }

uint8_t ReadKey() { return Read(0); }

uint8_t ReadDeviceChar() { return Read(27); }

void DoBeforeWaiting(BeforeWaiting hook) { state.beforeWaiting = hook; }

void Reset() { state = KeyboardState{}; }

}  // namespace keyboard
