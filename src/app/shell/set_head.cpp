// SPDX-License-Identifier: MIT
#include "app/shell/set_head.h"

#include <algorithm>

#include "app/shell/json_text.h"
#include "setfiles/open_set.h"

namespace shell {

// Reads the global OpenSet, raises negative counts to 0 and builds the JSON head from the same two
// numbers, so text and JSON agree on them.
int32_t CardsOfSet() { return std::max<int32_t>(OpenSet.TotalCards, 0); }

int32_t SetsOfSet() { return std::max<int32_t>(OpenSet.SetsToComplete, 0); }

std::string JsonSetHead() {
  return "{\"file\": " + json::NameString(OpenSet.SetFileName) + ", \"name\": " + json::TextString(OpenSet.FullName) +
         ", \"cards\": " + std::to_string(CardsOfSet()) + ", \"sets\": " + std::to_string(SetsOfSet());
}

}  // namespace shell
