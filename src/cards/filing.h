// SPDX-License-Identifier: MIT
// The filing rule of "Add Cards to Set(s)", for every way in: a card with
// count c goes into set #c+1 while c is below SetsToComplete, and its raised
// count is written through to the set file at once; a card that every set
// holds is a discard, counted among the set's spares (setfiles/spares.h);
// a number with no card behind it is refused before the file is touched.
#pragma once
#include <cstdint>

struct Filing {
  enum class Verdict { File, Discard, Refused } verdict = Verdict::Refused;
  int set = 0;    // File: the set the card goes into
  int count = 0;  // the card's count before it was filed
};

// Two ranges, named apart. The screens file any record of the open set, 0
// to TotalCards: a typed 0 has always filed record 0, the one before the
// first card, and old sets may count copies there. The shell commands and
// the reports know only the cards, 1 to TotalCards: record 0 is in no report,
// so a card filed there from the shell could never be seen again.
bool IsRecordOfSet(int32_t n);
bool IsCard(int32_t n);
// The verdict for a card of the open set whose count is count, filing nothing.
Filing FilingFor(int count);
// Files card n of the open set by the rule.
Filing FileCardNumber(int32_t n);
