// SPDX-License-Identifier: MIT
// A set has few distinct counts, so the rule is asked once per count that
// occurs and set, not once per card and set: the answers are kept by count.
#include "reports/set_holdings.h"

#include <algorithm>
#include <cstddef>
#include <map>

#include "reports/report_page.h"
#include "setfiles/open_set.h"

namespace {

constexpr int kCountValues = 65536;

std::size_t CountIndex(int16_t count) { return static_cast<std::size_t>(static_cast<int32_t>(count) + 32768); }

int32_t Sets() { return std::max<int32_t>(SetsToComplete, 0); }

}  // namespace

std::vector<int32_t> HeldPerSet() {
  std::map<int16_t, int32_t> cardsWithCount;
  ForEachCardCount([&](int32_t, int16_t count) { ++cardsWithCount[count]; });
  std::vector<int32_t> held(static_cast<std::size_t>(Sets()), 0);
  for (const auto& [count, cards] : cardsWithCount)
    for (int32_t set = 1; set <= Sets(); ++set)
      if (ListsCard(ReportKind::Inventory, count, set)) held[static_cast<std::size_t>(set - 1)] += cards;
  return held;
}

std::vector<std::vector<CardRange>> MissingRanges(int32_t firstSet, int32_t lastSet) {
  firstSet = std::max(firstSet, 1);
  lastSet = std::min(lastSet, Sets());
  const std::size_t sets = lastSet >= firstSet ? static_cast<std::size_t>(lastSet - firstSet + 1) : 0;
  std::vector<RangeBuilder> missing(sets);
  // lacking[count]: for each set of the span, whether a card with that count
  // is on its missing page; filled the first time the count occurs.
  std::vector<std::vector<bool>> lacking;
  std::vector<int32_t> lackingOf(kCountValues, -1);
  ForEachCardCount([&](int32_t card, int16_t count) {
    int32_t& which = lackingOf[CountIndex(count)];
    if (which < 0) {
      which = static_cast<int32_t>(lacking.size());
      std::vector<bool> row(sets);
      for (std::size_t i = 0; i < sets; ++i)
        row[i] = ListsCard(ReportKind::Missing, count, firstSet + static_cast<int32_t>(i));
      lacking.push_back(std::move(row));
    }
    const std::vector<bool>& row = lacking[static_cast<std::size_t>(which)];
    for (std::size_t i = 0; i < sets; ++i)
      if (row[i]) missing[i].Add(card);
  });
  std::vector<std::vector<CardRange>> ranges;
  ranges.reserve(sets);
  for (const RangeBuilder& builder : missing) ranges.push_back(builder.Ranges());
  return ranges;
}
