// SPDX-License-Identifier: MIT
// The screenless machine for tests: keys come from a script, the screen is the
// text memory itself, drawing is not paced. Pictures are shown only when the
// options allow them; each Present while one is shown keeps a copy of it.
// When the script has run out while
// the program waits for a key, KeysExhausted is thrown instead of hanging.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/pc/heap.h"
#include "platform/pc/keyboard.h"
#include "platform/picture.h"

namespace screenless {

struct KeysExhausted {};

struct Options {
  bool monochrome = false;
  std::size_t heapBudget = heap::kDefaultBudget;
  // Whether the machine can show the graphics screen; without it the title
  // screen is skipped and key scripts start at the file selector.
  bool graphics = false;
};

// Installs the screenless backend; services::StartScreenless also brings
// every service to its start state first, as a test wants.
void Install(const Options& options = {});

// Queues keys. Each call is one burst: the keys of a burst arrive together
// (typed ahead); separate calls arrive one burst per wait of the program.
void Type(const std::vector<keyboard::PcKey>& burst);
// Each key on its own, as a person types.
void TypeEach(const std::vector<keyboard::PcKey>& keys);
std::size_t KeysLeft();

int Bells();
int Presents();
// How often a picture was put on the screen, and whether one is there now.
int PicturesShown();
bool ShowsPicture();
// The picture as the last Present while one was shown saw it.
const picture::Picture& LastPictureShown();

}  // namespace screenless
