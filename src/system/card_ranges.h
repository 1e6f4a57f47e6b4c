// SPDX-License-Identifier: MIT
// Runs of card numbers, as collectors write them in want lists and as they
// are typed to file many cards at once: "12-15" is the cards 12, 13, 14, 15.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct CardRange {
  int32_t first = 0;
  int32_t last = 0;  // first <= last in every range built here
  bool operator==(const CardRange&) const = default;
};

// "A-B" with A and B each a whole number as ParseNumber takes it (no blank
// around the "-"); nothing for any other text, a single number included.
// A may exceed B: whether that is acceptable is the caller's to say.
std::optional<CardRange> ParseCardRange(std::string_view text);

// Ascending card numbers gathered into the fewest ranges.
class RangeBuilder {
 public:
  // card is above every card added before. Inline: a want list's pass adds
  // most cards of a set.
  void Add(int32_t card) {
    if (!ranges_.empty() && ranges_.back().last + 1 == card) {
      ranges_.back().last = card;
      return;
    }
    ranges_.push_back({card, card});
  }
  const std::vector<CardRange>& Ranges() const { return ranges_; }
  // The ranges, leaving the builder empty.
  std::vector<CardRange> TakeRanges() { return std::move(ranges_); }

 private:
  std::vector<CardRange> ranges_;
};

// "2-4, 7, 12-15": a single card alone, neighbours as a range ("7-8"); empty
// for no ranges.
std::string RangesText(const std::vector<CardRange>& ranges);
