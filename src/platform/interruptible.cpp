// SPDX-License-Identifier: MIT
// The terminal's input is handed to the backend's own key fetch, which turns
// Ctrl+C and Ctrl+\ into noted signals and drains the self-pipe; a hang-up
// is noted here too, because a terminal that is gone may still read as
// "ready" while every read of it fails.
#include "platform/interruptible.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/program.h"

namespace interruptible {
namespace {

using Clock = std::chrono::steady_clock;
// A clock read costs more than a step's own check, so it is made every this many steps.
constexpr unsigned kStepsPerClockRead = 64;
constexpr auto kLookEvery = std::chrono::milliseconds(10);

struct WatchState {
  int wakeFd = -1;
  int inputFd = -1;
  unsigned steps = 0;
  Clock::time_point lastLook{};
};

WatchState state;

int MsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60'000));
}

}  // namespace

void Watch(int wakeFd, int inputFd) {
  state.wakeFd = wakeFd;
  state.inputFd = inputFd;
}

void Reset() { state = WatchState{}; }

bool Wait(std::span<pollfd> fds, int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  std::vector<pollfd> all(fds.begin(), fds.end());
  const std::size_t own = all.size();
  const std::size_t wake = state.wakeFd >= 0 ? all.size() : SIZE_MAX;
  if (state.wakeFd >= 0) all.push_back({state.wakeFd, POLLIN, 0});
  const std::size_t input = state.inputFd >= 0 ? all.size() : SIZE_MAX;
  if (state.inputFd >= 0) all.push_back({state.inputFd, POLLIN, 0});
  for (;;) {
    program::CheckSignals();
    for (pollfd& p : all) p.revents = 0;
    const int ready = poll(all.data(), all.size(), timeoutMs < 0 ? -1 : MsUntil(deadline));
    if (ready < 0 && errno != EINTR) return true;  // cannot wait: let the caller try its call again
    if (ready > 0) {
      const bool woken = wake != SIZE_MAX && all[wake].revents != 0;
      const bool typed = input != SIZE_MAX && all[input].revents != 0;
      if (typed && (all[input].revents & (POLLHUP | POLLERR | POLLNVAL))) program::NoteSignal(SIGHUP);
      if (woken || typed) {
        program::CheckSignals();
        backend::Current().FetchKeys(false);
        program::CheckSignals();
      }
      bool any = false;
      for (std::size_t i = 0; i < own; ++i) {
        fds[i].revents = all[i].revents;
        any = any || all[i].revents != 0;
      }
      if (any) return true;
    }
    if (timeoutMs >= 0 && Clock::now() >= deadline) return false;
  }
}

void Step() {
  program::CheckSignals();
  if (++state.steps % kStepsPerClockRead != 0) return;
  const Clock::time_point now = Clock::now();
  if (now - state.lastLook < kLookEvery) return;
  state.lastLook = now;
  if (state.wakeFd >= 0 || state.inputFd >= 0) Wait({}, 0);
}

}  // namespace interruptible
