// The headless machine for tests: keys come from a script, the screen is the
// text memory itself, drawing is not paced. When the script has run out while
// the program waits for a key, KeysExhausted is thrown instead of hanging.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/heap.h"
#include "platform/keyboard.h"

namespace headless {

struct KeysExhausted {};

struct Options {
  bool monochrome = false;
  std::size_t heapBudget = heap::kDefaultBudget;
};

// Resets every platform service and installs the headless backend.
void Start(const Options& options = {});

// Queues keys. Each call is one burst: the keys of a burst arrive together
// (typed ahead); separate calls arrive one burst per wait of the program.
void Type(const std::vector<keyboard::PcKey>& burst);
// Each key on its own, as a person types.
void TypeEach(const std::vector<keyboard::PcKey>& keys);
std::size_t KeysLeft();

int Bells();
int Presents();

}  // namespace headless
