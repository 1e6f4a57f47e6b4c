// SPDX-License-Identifier: MIT
// A want list or a spare list as a person pastes it: numbers and ranges
// parted by commas, blanks, tabs, line ends or "#" signs ("#1, #2, #4-7"),
// the missing command's own lines ("set 2: 1-4, 9"), a label of words
// before the numbers ("need 1-6, 8-20", "Wants: 3"), a count after a card
// as the spares line writes it ("23 x2"), and text after the numbers of a
// line ("12 Griffey rookie") ignored. Text that is not plainly words (a
// dot, a digit in it: "T.SET  Topps 1990") makes a line no list, and a word
// that starts as a number but is none ("12a", "1-") is reported.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "system/card_ranges.h"

struct WantedCards {
  int line = 0;  // 1-based
  CardRange range;
  int copies = 1;  // of each card: "x N" after a card or a range
};

struct UnreadWord {
  int line = 0;
  std::string word;
  std::string reason;
};

// take() hears of the list's cards in its order, as written (a pass over a
// long list keeps none of them); the words not read are returned.
std::vector<UnreadWord> ReadWantList(std::string_view text, const std::function<void(const WantedCards&)>& take);
