// SPDX-License-Identifier: MIT
// `cardolog status SET`: the set at a glance, by the inventory report's
// holding rule.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/shell_contract.h"
#include "app/system_state.h"
#include "platform/printable.h"
#include "reports/report_page.h"
#include "setfiles/open_set.h"

namespace shell {
namespace {

std::string Percent(long part, long whole) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
  return text;
}

int Status(const std::vector<std::string>& operands) {
  if (operands.size() != 1) return Usage("status takes one set");
  OpenTheSet(operands[0], Access::Read);
  const int sets = std::max<int>(SetsToComplete, 0);
  const long cards = std::max<int32_t>(TotalCards, 0);
  // One pass gathers how many cards have each count, a count of sets or more
  // counted as that many and one below 1 as 0: the holding rule of the
  // inventory report (set #k holds a card with count >= k) tells them apart
  // no further. Then the rule is asked once per count and set.
  std::vector<long> withCount(static_cast<std::size_t>(sets) + 1, 0);
  ForEachCardCount([&](int32_t, int16_t count) {
    ++withCount[static_cast<std::size_t>(std::clamp<int>(count, 0, sets))];
  });
  std::vector<long> held(static_cast<std::size_t>(sets) + 1, 0);
  for (int set = 1; set <= sets; ++set)
    for (int count = 0; count <= sets; ++count)
      if (ListsCard(ReportKind::Inventory, static_cast<int16_t>(count), set))
        held[static_cast<std::size_t>(set)] += withCount[static_cast<std::size_t>(count)];
  const long everySet = sets >= 1 ? held[static_cast<std::size_t>(sets)] : 0;
  std::string out;
  out += "set name:  " + Utf8Text(FullName) + "\n";
  out += "set file:  " + printable::Escaped(SetFilePath) + "\n";
  out += "cards:     " + std::to_string(cards) + "\n";
  out += "sets:      " + Utf8Text(SetsToCompleteText) + "\n";
  out += "\n";
  char line[96];
  std::snprintf(line, sizeof line, "%-5s %7s %7s %8s %8s\n", "set", "held", "of", "percent", "missing");
  out += line;
  for (int set = 1; set <= SetsToComplete; ++set) {
    const long h = held[static_cast<std::size_t>(set)];
    std::snprintf(line, sizeof line, "%-5d %7ld %7ld %8s %8ld\n", set, h, cards, Percent(h, cards).c_str(), cards - h);
    out += line;
  }
  std::snprintf(line, sizeof line, "%-5s %7ld %7ld %8s %8ld\n", "all", everySet, cards, Percent(everySet, cards).c_str(),
                cards - everySet);
  out += line;
  Out(out);
  return kDone;
}

}  // namespace

const Command kStatusCommand = {
    "status", "SET", "the set at a glance",
    "Shows the set's name, its number of cards and of sets to complete, and for\n"
    "each set how many of its cards are held and missing. It reads the set\n"
    "without its lock, beside a CARDOLOG that has it open.\n",
    "", Status};

}  // namespace shell
