// SPDX-License-Identifier: MIT
// A copy of a card leaving the collection: given away from the spares, or
// taken back (a card typed by mistake), the inverse of filing its last copy.
// A spare goes first: a discard, else a copy beyond the sets (a count above
// SetsToComplete, lowered by one); taken back, a card without a spare comes
// out of the highest set that holds it, set #count, whose count is lowered
// by one. A card that none of these holds is refused, and nothing is written.
#pragma once
#include <cstdint>

struct CardHolding {
  int16_t count = 0;      // the set file's record
  int16_t discards = 0;   // the spares file's record, 0 or more
};

struct Taking {
  enum class From { Nothing, Discards, BeyondTheSets, Set } from = From::Nothing;
  int set = 0;  // Set: the set the copy comes out of
};

// What giving (sparesOnly) or taking back a copy of a card so held takes.
Taking TakingFor(const CardHolding& holding, bool sparesOnly);
// The holding once that copy is gone.
CardHolding After(CardHolding holding, const Taking& taking);

// Card n of the open set as its files hold it.
CardHolding HoldingOf(int32_t n);
// Takes a copy of card n of the open set by the rule, written through.
Taking TakeCardNumber(int32_t n, bool sparesOnly);
