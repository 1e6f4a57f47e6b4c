// SPDX-License-Identifier: MIT
// The open set as every command names and counts it: the head of its JSON
// object and its numbers of cards and of sets, none below 0 (an empty set
// file has -1 cards, an info file without a number 0 sets).
#pragma once
#include <cstdint>
#include <string>

namespace shell {

int32_t CardsOfSet();
int32_t SetsOfSet();
// `{"file": F, "name": N, "cards": C, "sets": S`: the object is the caller's
// to go on with and to close.
std::string JsonSetHead();

}  // namespace shell
