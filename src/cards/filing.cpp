// SPDX-License-Identifier: MIT
#include "cards/filing.h"

#include "setfiles/open_set.h"

// Decides a card's verdict from its stored count and passes the raised count to the file through
// the shared CardCount.
Filing FileCardNumber(int32_t n) {
  Filing filing;
  if (n < 0 || n > TotalCards || n > INT16_MAX) return filing;
  ReadCardCount(n);
  filing.count = CardCount;
  // With SetsToComplete at 3, count 2 files into set 3 and count 3 is a discard.
  if (filing.count >= SetsToComplete) {
    filing.verdict = Filing::Verdict::Discard;
    return filing;
  }
  filing.verdict = Filing::Verdict::File;
  filing.set = filing.count + 1;
  CardCount = static_cast<int16_t>(filing.count + 1);
  WriteCardCount(n);
  return filing;
}
