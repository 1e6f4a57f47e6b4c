// SPDX-License-Identifier: MIT
#include "platform/pc/display.h"

#include <chrono>
#include <thread>

#include "platform/backend.h"
#include "platform/program.h"

namespace display {
namespace {

using Clock = std::chrono::steady_clock;
constexpr long long kRetraceNs = 63'556;    // one line of a 15.734 kHz display
constexpr long long kFrameNs = 16'683'000;  // one field at 59.94 Hz

struct DisplayState {
  long long virtualNs = 0;        // retrace time since the last reset
  long long burstStartNs = 0;     // virtual time when the current burst of drawing began
  long long lastFrameNs = 0;      // virtual time of the last frame shown
  Clock::time_point burstStart{}; // real time when the burst began
  Clock::time_point lastShown{};  // real time of the last frame shown
  bool idle = true;               // no drawing since the last wait for a key
  int held = 0;
  bool frameDue = false;
  BeforeFrame beforeFrame = nullptr;
};

DisplayState state;

bool MayShow() { return state.beforeFrame == nullptr || state.beforeFrame(); }

void ShowFrame() {
  if (!MayShow()) return;
  backend::Backend& backend = backend::Current();
  backend.Present();
  state.lastFrameNs = state.virtualNs;
  state.lastShown = Clock::now();
  state.frameDue = false;
  if (backend.Paced()) {
    std::this_thread::sleep_until(state.burstStart +
                                  std::chrono::nanoseconds(state.virtualNs - state.burstStartNs));
  }
}

void BeginBurst() {
  state.idle = false;
  state.burstStart = Clock::now();
  // At full speed the first frame of a burst waits its 1/60 s like the
  // others: a burst that ends sooner goes out whole at the next key wait.
  if (!backend::Current().Paced()) state.lastShown = state.burstStart;
  state.burstStartNs = state.virtualNs;
  state.lastFrameNs = state.virtualNs;
}

}  // namespace

void CellTransferred() {
  if (state.idle) BeginBurst();
  state.virtualNs += kRetraceNs;
  if (state.virtualNs - state.lastFrameNs >= kFrameNs) {
    program::CheckSignals();
    backend::Backend& backend = backend::Current();
    // At full speed a person sees the screen when it waits for a key, and
    // long work shows its progress at most 60 times a second of real time.
    if (!backend.Paced() && backend.Live() && Clock::now() - state.lastShown < std::chrono::nanoseconds(kFrameNs)) {
      state.lastFrameNs = state.virtualNs;
      return;
    }
    if (state.held > 0) {
      state.frameDue = true;
    } else {
      ShowFrame();
    }
  }
}

void HoldInterrupts() { ++state.held; }

void AllowInterrupts() {
  if (state.held > 0) --state.held;
  if (state.held == 0 && state.frameDue) ShowFrame();
}

void Present() {
  program::CheckSignals();
  if (MayShow()) backend::Current().Present();
  state.lastShown = Clock::now();
  state.frameDue = false;
  state.idle = true;
}

void Touched() {
  if (!backend::Current().Live()) return;
  if (state.idle && !backend::Current().Paced()) BeginBurst();
  if (Clock::now() - state.lastShown >= std::chrono::nanoseconds(kFrameNs) && MayShow()) {
    backend::Current().Present();
    state.lastShown = Clock::now();
  }
}

void DoBeforeFrames(BeforeFrame hook) { state.beforeFrame = hook; }

long long VirtualNanoseconds() { return state.virtualNs; }

void Reset() { state = DisplayState{}; }

}  // namespace display
