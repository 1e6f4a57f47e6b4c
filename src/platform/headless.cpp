/*
 * Plays a scripted keyboard to the program and counts bells and presented frames instead of
 * showing them. Each waiting fetch moves one whole burst from the script into the keyboard buffer.
 * Start clears the script and both counters, so keys must be queued after it.
 */
#include "platform/headless.h"

#include <deque>
#include <memory>

#include "platform/backend.h"
#include "platform/services.h"

namespace headless {
namespace {

struct HeadlessState {
  std::deque<std::vector<keyboard::PcKey>> script;
  int bells = 0;
  int presents = 0;
};

HeadlessState state;

class HeadlessBackend : public platform::Backend {
 public:
  void Present() override { ++state.presents; }
  // Keys arrive only while the program waits: a poll right after a read sees
  // nothing, as with a person at the keyboard.
  void FetchKeys(bool wait) override {
    if (!wait) return;
    if (state.script.empty()) throw KeysExhausted{};
    for (const keyboard::PcKey& key : state.script.front()) keyboard::Push(key);
    state.script.pop_front();
  }
  void Beep() override { ++state.bells; }
  bool Paced() const override { return false; }
  bool Live() const override { return false; }
  void Shutdown() override {}
};

}  // namespace

void Start(const Options& options) {
  state = HeadlessState{};
  platform::ResetServices(options.monochrome, options.heapBudget);
  platform::InstallBackend(std::make_unique<HeadlessBackend>());
}

void Type(const std::vector<keyboard::PcKey>& burst) {
  // An empty burst would use up one wait without delivering a key.
  if (!burst.empty()) state.script.push_back(burst);
}

void TypeEach(const std::vector<keyboard::PcKey>& keys) {
  for (const keyboard::PcKey& key : keys) state.script.push_back({key});
}

std::size_t KeysLeft() {
  std::size_t n = 0;
  // Counts keys, not bursts: bursts of 3 and 1 give 4. Keys already moved to the keyboard buffer
  // are no longer included.
  for (const auto& burst : state.script) n += burst.size();
  return n;
}

int Bells() { return state.bells; }
int Presents() { return state.presents; }

}  // namespace headless
