// SPDX-License-Identifier: MIT
#include "app/shell_set_head.h"

#include <algorithm>

#include "app/json_text.h"
#include "setfiles/open_set.h"

namespace shell {

int32_t CardsOfSet() { return std::max<int32_t>(TotalCards, 0); }

int32_t SetsOfSet() { return std::max<int32_t>(SetsToComplete, 0); }

// The object is left without its closing brace, so that a caller can add members of its own, as
// Missing does with "wants", and then close it.
std::string JsonSetHead() {
  return "{\"file\": " + json::NameString(SetFileName) + ", \"name\": " + json::TextString(FullName) +
         ", \"cards\": " + std::to_string(CardsOfSet()) + ", \"sets\": " + std::to_string(SetsOfSet());
}

}  // namespace shell
