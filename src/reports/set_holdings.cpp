// SPDX-License-Identifier: MIT
#include "reports/set_holdings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>

#include "reports/report_page.h"
#include "setfiles/open_set.h"

namespace {

int32_t Sets() { return std::max<int32_t>(OpenSet.SetsToComplete, 0); }

}  // namespace

std::vector<int32_t> HeldPerSet() {
  std::vector<int32_t> held(static_cast<std::size_t>(Sets()), 0);
  // How many cards have each count, so that the rule is asked once per count
  // and set rather than per card and set: a set's cards have few counts. The
  // usual ones (a card's copies, never many) in a table, the rest in a map.
  constexpr int kUsualFrom = -1, kUsualTo = 255;
  std::array<int32_t, kUsualTo - kUsualFrom + 1> usual{};
  std::map<int16_t, int32_t> others;
  ForEachCardCount([&](int32_t, int16_t count) {
    if (count >= kUsualFrom && count <= kUsualTo)
      ++usual[static_cast<std::size_t>(count - kUsualFrom)];
    else
      ++others[count];
  });
  const auto add = [&](int16_t count, int32_t cards) {
    for (int32_t set = 1; set <= static_cast<int32_t>(held.size()); ++set)
      if (ListsCard(ReportKind::Inventory, count, set)) held[static_cast<std::size_t>(set - 1)] += cards;
  };
  for (std::size_t i = 0; i < usual.size(); ++i)
    if (usual[i] != 0) add(static_cast<int16_t>(static_cast<int>(i) + kUsualFrom), usual[i]);
  for (const auto& [count, cards] : others) add(count, cards);
  return held;
}

std::vector<std::vector<CardRange>> MissingRanges(int32_t firstSet, int32_t lastSet) {
  std::vector<std::vector<CardRange>> ranges;
  ForEachSetsMissing(firstSet, lastSet,
                     [&](int32_t, const std::vector<CardRange>& missing) { ranges.push_back(missing); });
  return ranges;
}

void ForEachSetsMissing(int32_t firstSet, int32_t lastSet,
                        const std::function<void(int32_t set, const std::vector<CardRange>& missing)>& each) {
  firstSet = std::max(firstSet, 1);
  lastSet = std::min(lastSet, Sets());
  if (lastSet < firstSet) return;
  struct Counted {
    int32_t card;
    int16_t count;
  };
  std::vector<Counted> counts;
  ForEachCardCount([&](int32_t card, int16_t count) { counts.push_back({card, count}); });
  for (int32_t set = firstSet; set <= lastSet; ++set) {
    RangeBuilder missing;
    for (const Counted& c : counts)
      if (ListsCard(ReportKind::Missing, c.count, set)) missing.Add(c.card);
    each(set, missing.TakeRanges());
  }
}
