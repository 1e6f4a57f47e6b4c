// SPDX-License-Identifier: MIT
#include "system/spare_list.h"

#include "system/card_ranges.h"

namespace {

void AppendPiece(std::string& text, const std::string& piece) {
  if (!text.empty()) text += ", ";
  text += piece;
}

}  // namespace

// The runs of single copies are ranges as a want list writes them; a card
// with several copies ends the run before it.
std::string SparesText(const std::vector<CardCopies>& spares) {
  std::string text;
  RangeBuilder singles;
  const auto endRun = [&] {
    const std::string run = RangesText(singles.TakeRanges());
    if (!run.empty()) AppendPiece(text, run);
  };
  for (const CardCopies& spare : spares) {
    if (spare.copies == 1) {
      singles.Add(spare.card);
      continue;
    }
    endRun();
    AppendPiece(text, std::to_string(spare.card) + " x" + std::to_string(spare.copies));
  }
  endRun();
  return text;
}

long SpareCopies(const std::vector<CardCopies>& spares) {
  long copies = 0;
  for (const CardCopies& spare : spares) copies += spare.copies;
  return copies;
}
