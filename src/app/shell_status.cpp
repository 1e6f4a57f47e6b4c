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
  if (!OpenTheSet(operands[0])) return kOpenElsewhere;
  std::vector<long> held(static_cast<std::size_t>(std::max<int>(SetsToComplete, 0)) + 1, 0);
  const long cards = std::max<int32_t>(TotalCards, 0);
  long everySet = 0;
  ForEachCardCount([&](int32_t, int16_t count) {
    // The holding rule of the inventory report: set #k holds a card with count >= k.
    for (int set = 1; set <= SetsToComplete; ++set)
      if (ListsCard(ReportKind::Inventory, count, set)) ++held[static_cast<std::size_t>(set)];
    if (SetsToComplete >= 1 && ListsCard(ReportKind::Inventory, count, SetsToComplete)) ++everySet;
  });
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
    "each set how many of its cards are held and missing.\n",
    Status};

}  // namespace shell
