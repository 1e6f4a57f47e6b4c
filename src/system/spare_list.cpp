// SPDX-License-Identifier: MIT
// The line is written piece by piece into one string: a trade box of a big
// set has tens of thousands of cards.
#include "system/spare_list.h"

#include <charconv>

namespace {

void AppendNumber(std::string& text, int32_t n) {
  char digits[16];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void AppendSeparator(std::string& text) {
  if (!text.empty()) text += ", ";
}

}  // namespace

// A run of single copies is a range as a want list writes it; a card with
// several copies ends the run before it.
std::string SparesText(const std::vector<CardCopies>& spares) {
  std::string text;
  text.reserve(spares.size() * 4);
  for (std::size_t at = 0; at < spares.size();) {
    const CardCopies& spare = spares[at];
    AppendSeparator(text);
    AppendNumber(text, spare.card);
    if (spare.copies != 1) {
      text += " x";
      AppendNumber(text, spare.copies);
      ++at;
      continue;
    }
    std::size_t last = at;
    while (last + 1 < spares.size() && spares[last + 1].copies == 1 && spares[last + 1].card == spares[last].card + 1)
      ++last;
    if (last != at) {
      text += '-';
      AppendNumber(text, spares[last].card);
    }
    at = last + 1;
  }
  return text;
}

long SpareCopies(const std::vector<CardCopies>& spares) {
  long copies = 0;
  for (const CardCopies& spare : spares) copies += spare.copies;
  return copies;
}
