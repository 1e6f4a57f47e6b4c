// SPDX-License-Identifier: MIT
// The "-" that parts a range is the first one after the first character: a
// leading "-" is the sign of a single number, and a "-" after the parting one
// is the sign of the last card (which then fails as a card of the set).
#include "system/card_ranges.h"

#include <charconv>

#include "system/parse_number.h"

std::optional<CardRange> ParseCardRange(std::string_view text) {
  const std::size_t dash = text.size() > 1 ? text.find('-', 1) : std::string_view::npos;
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view firstText = text.substr(0, dash), lastText = text.substr(dash + 1);
  // ParseNumber allows leading blanks; a range of this form has none anywhere.
  if (firstText.front() == ' ' || lastText.empty() || lastText.front() == ' ') return std::nullopt;
  const int32_t first = ParseNumber(firstText);
  if (ParseError != 0) return std::nullopt;
  const int32_t last = ParseNumber(lastText);
  if (ParseError != 0) return std::nullopt;
  return CardRange{first, last};
}

std::string RangesText(const std::vector<CardRange>& ranges) {
  std::string text;
  text.reserve(ranges.size() * 12);  // "12345-12347, " is 13: one growth at the most
  // "-2147483648-2147483647, " at the most.
  char piece[32];
  for (const CardRange& range : ranges) {
    char* end = piece;
    if (!text.empty()) {
      *end++ = ',';
      *end++ = ' ';
    }
    end = std::to_chars(end, piece + sizeof piece, range.first).ptr;
    if (range.last != range.first) {
      *end++ = '-';
      end = std::to_chars(end, piece + sizeof piece, range.last).ptr;
    }
    text.append(piece, end);
  }
  return text;
}
