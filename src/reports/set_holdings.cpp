// SPDX-License-Identifier: MIT
// A set has few distinct counts, so the rule is asked once per count that
// occurs and set, not once per card and set: the answers are kept by count.
#include "reports/set_holdings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>

#include "reports/report_page.h"
#include "setfiles/open_set.h"

namespace {

constexpr int16_t kSmallCounts = 256;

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
  // lacking[row * sets + i]: whether a card with the row's count is on the
  // missing page of set firstSet + i. A row is made the first time its count
  // occurs; the usual counts find theirs in a small table.
  std::vector<uint8_t> lacking;
  std::array<int32_t, kSmallCounts> smallRows;
  smallRows.fill(-1);
  std::map<int16_t, int32_t> otherRows;
  ForEachCardCount([&](int32_t card, int16_t count) {
    int32_t& row = count >= 0 && count < kSmallCounts ? smallRows[static_cast<std::size_t>(count)]
                                                       : otherRows.try_emplace(count, -1).first->second;
    if (row < 0) {
      row = static_cast<int32_t>(lacking.size() / std::max<std::size_t>(sets, 1));
      for (std::size_t i = 0; i < sets; ++i)
        lacking.push_back(ListsCard(ReportKind::Missing, count, firstSet + static_cast<int32_t>(i)) ? 1 : 0);
    }
    const uint8_t* lacks = lacking.data() + static_cast<std::size_t>(row) * sets;
    for (std::size_t i = 0; i < sets; ++i)
      if (lacks[i] != 0) missing[i].Add(card);
  });
  std::vector<std::vector<CardRange>> ranges;
  ranges.reserve(sets);
  for (const RangeBuilder& builder : missing) ranges.push_back(builder.Ranges());
  return ranges;
}
