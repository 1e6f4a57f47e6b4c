// SPDX-License-Identifier: MIT
// What each set #k of the open set holds and lacks, by the reports' own
// rule (ListsCard) asked for every card and set, in one pass over the counts:
// the numbers of the status and of the want lists are those of the
// inventory and missing reports.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "system/card_ranges.h"

// held[k - 1]: how many cards set #k holds, for k = 1 .. SetsToComplete.
std::vector<int32_t> HeldPerSet();

// missing[k - 1]: the cards set #k lacks, ascending, for k = first .. last
// (within 1 .. SetsToComplete).
std::vector<std::vector<CardRange>> MissingRanges(int32_t firstSet, int32_t lastSet);

// The same lists handed to each(k, missing) one set at a time, k ascending:
// the counts are read once, and only one set's list is held at a time.
void ForEachSetsMissing(int32_t firstSet, int32_t lastSet,
                        const std::function<void(int32_t set, const std::vector<CardRange>& missing)>& each);
