// SPDX-License-Identifier: MIT
// A list of spares to trade, as collectors post one: each card with its
// number of copies beyond the sets, "17, 23 x2, 40-44".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct CardCopies {
  int32_t card = 0;
  int32_t copies = 0;  // 1 or more in every list built here
  bool operator==(const CardCopies&) const = default;
};

// Ascending cards on one line: consecutive cards with one copy each as a
// range ("40-44", neighbours "7-8"), a card with more than one alone with
// "x N" after it ("23 x2"); empty for no cards.
std::string SparesText(const std::vector<CardCopies>& spares);

// The copies of the whole list.
long SpareCopies(const std::vector<CardCopies>& spares);
