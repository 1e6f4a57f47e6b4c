// SPDX-License-Identifier: MIT
#include "cards/filing.h"

#include "setfiles/open_set.h"
#include "setfiles/spares.h"

bool IsRecordOfSet(int32_t n) { return n >= 0 && n <= OpenSet.TotalCards && n <= INT16_MAX; }

bool IsCard(int32_t n) { return n >= 1 && IsRecordOfSet(n); }

Filing FilingFor(int count) {
  Filing filing;
  filing.count = count;
  // With SetsToComplete at 3, a count of 2 gives set 3, while a count of 3 is a discard.
  if (count >= OpenSet.SetsToComplete) {
    filing.verdict = Filing::Verdict::Discard;
    return filing;
  }
  filing.verdict = Filing::Verdict::File;
  filing.set = count + 1;
  return filing;
}

Filing FileCardNumber(int32_t n) {
  if (!IsRecordOfSet(n)) return Filing{};
  ReadCardCount(n);
  const Filing filing = FilingFor(OpenSet.CardCount);
  if (filing.verdict == Filing::Verdict::File) {
    // WriteCardCount takes the count from OpenSet.CardCount, so the raised value must be stored
    // there first; filing.count keeps the old one for the caller.
    OpenSet.CardCount = static_cast<int16_t>(filing.count + 1);
    WriteCardCount(n);
  } else {
    AddDiscard(n);  // the copy goes to the spares
  }
  return filing;
}
