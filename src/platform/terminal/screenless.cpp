// SPDX-License-Identifier: MIT
#include "platform/terminal/screenless.h"

#include <deque>
#include <memory>

#include "platform/backend.h"

namespace screenless {
namespace {

// Acts as a terminal with one shared state: Type and TypeEach queue bursts, and a waiting
// FetchKeys moves the front burst into the keyboard buffer. The backend's calls also count bells,
// presents and pictures, which the functions at the end report. Install must come before any keys
// are queued, since it replaces the whole state.
struct ScreenlessState {
  std::deque<std::vector<keyboard::PcKey>> script;
  int bells = 0;
  int presents = 0;
  bool graphics = false;
  int picturesShown = 0;
  const picture::Picture* picture = nullptr;  // while one is shown
  picture::Picture lastPictureShown;
};

ScreenlessState state;

class ScreenlessBackend : public backend::Backend {
 public:
  void Present() override {
    ++state.presents;
    // The copy stays readable through LastPictureShown after EndPicture has cleared the pointer.
    if (state.picture != nullptr) state.lastPictureShown = *state.picture;
  }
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
  bool ShowPicture(const picture::Picture& picture) override {
    if (!state.graphics) return false;
    ++state.picturesShown;
    // Only the address is kept, so the picture must live until EndPicture.
    state.picture = &picture;
    return true;
  }
  void EndPicture() override { state.picture = nullptr; }
  void Shutdown() override {}
};

}  // namespace

void Install(const Options& options) {
  state = ScreenlessState{};
  state.graphics = options.graphics;
  backend::Install(std::make_unique<ScreenlessBackend>());
}

void Type(const std::vector<keyboard::PcKey>& burst) {
  // An empty burst would let a waiting FetchKeys return without a key.
  if (!burst.empty()) state.script.push_back(burst);
}

void TypeEach(const std::vector<keyboard::PcKey>& keys) {
  // Three keys here take three waiting FetchKeys calls; passed to Type together they take one.
  for (const keyboard::PcKey& key : keys) state.script.push_back({key});
}

std::size_t KeysLeft() {
  std::size_t n = 0;
  for (const auto& burst : state.script) n += burst.size();
  return n;
}

int Bells() { return state.bells; }
int Presents() { return state.presents; }
int PicturesShown() { return state.picturesShown; }
bool ShowsPicture() { return state.picture != nullptr; }
const picture::Picture& LastPictureShown() { return state.lastPictureShown; }

}  // namespace screenless
