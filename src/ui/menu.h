// SPDX-License-Identifier: MIT
// The light-bar menu: up to ten items centred in the top window, one item per
// interior row; arrows, + - and the keypad digits move the bar, Enter takes
// the item under it, Esc takes none. The answer stays in the record and is
// where the bar starts the next time the same record is shown.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct MenuRec {
  std::array<std::string, 11> Items;  // 1..10; each at most 40 characters
  int16_t Count = 0;                   // 1..10
  int16_t Start = 0;                   // where the bar starts when Chosen is 0; 0 is item 1
  int16_t Chosen = 0;                  // the item under the bar; 0 after Esc
};

constexpr std::size_t kMaxMenuItem = 40;

// Stores an item text, cut to 40 characters.
void SetMenuItem(MenuRec& menu, int index, std::string_view text);

// Returns menu.Chosen: 1..Count, or 0 after Esc.
int MenuSelect(MenuRec& menu);
