// SPDX-License-Identifier: MIT
#include "cards/take_card.h"

#include <algorithm>

#include "setfiles/open_set.h"
#include "setfiles/spares.h"

// Decides which copy of a card leaves, works out the holding without it and writes back only what
// changed. TakeCardNumber reads the holding, passes it through TakingFor and After, which write
// nothing, and compares the two holdings to choose the write.
Taking TakingFor(const CardHolding& holding, bool sparesOnly) {
  const int sets = std::max<int>(OpenSet.SetsToComplete, 0);
  Taking taking;
  // The order of the tests is the rule: with SetsToComplete 2 and no discards, count 3 gives
  // BeyondTheSets, while count 2 gives Set with set 2, or Nothing under sparesOnly.
  if (holding.discards > 0)
    taking.from = Taking::From::Discards;
  else if (holding.count > sets)
    taking.from = Taking::From::BeyondTheSets;
  else if (!sparesOnly && holding.count >= 1) {
    taking.from = Taking::From::Set;
    taking.set = holding.count;
  }
  return taking;
}

CardHolding After(CardHolding holding, const Taking& taking) {
  switch (taking.from) {
    case Taking::From::Discards:
      --holding.discards;
      break;
    case Taking::From::BeyondTheSets:
    case Taking::From::Set:
      --holding.count;
      break;
    case Taking::From::Nothing:
      break;
  }
  return holding;
}

CardHolding HoldingOf(int32_t n) {
  ReadCardCount(n);
  return {OpenSet.CardCount, DiscardsOf(n)};
}

Taking TakeCardNumber(int32_t n, bool sparesOnly) {
  const CardHolding holding = HoldingOf(n);
  const Taking taking = TakingFor(holding, sparesOnly);
  const CardHolding after = After(holding, taking);
  if (after.discards != holding.discards) TakeDiscard(n);
  if (after.count != holding.count) {
    OpenSet.CardCount = after.count;
    WriteCardCount(n);
  }
  return taking;
}
