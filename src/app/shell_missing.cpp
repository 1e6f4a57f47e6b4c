// SPDX-License-Identifier: MIT
// `cardolog missing SET [K]`: the want list, the cards set #K lacks as
// ranges, by the missing report's rule.
#include <algorithm>
#include <string>
#include <vector>

#include "app/json_text.h"
#include "app/shell_contract.h"
#include "app/shell_options.h"
#include "app/shell_set_head.h"
#include "reports/set_holdings.h"
#include "setfiles/open_set.h"
#include "system/parse_number.h"

namespace shell {
namespace {

int Missing(const std::vector<std::string>& given) {
  std::vector<std::string> operands = given;
  const bool json = TakeOption(operands, "--json");
  if (operands.empty() || operands.size() > 2) return Usage("missing takes a set, and the number of one of its sets");
  int32_t set = 0;
  if (operands.size() == 2) {
    set = ParseNumber(operands[1]);
    if (ParseError != 0 || set < 1) return Usage("missing takes a set's number, 1 or more: " + operands[1]);
  }
  OpenTheSet(operands[0], Access::Read);
  if (set > 0 && set > SetsToComplete)
    return Usage("the set makes " + std::to_string(SetsOfSet()) + " sets, not " +
                 std::to_string(set));
  const int32_t first = set > 0 ? set : 1, last = set > 0 ? set : SetsToComplete;
  // Each set's line goes out as it is made: the lists of all sets of a large
  // set are never held at once.
  if (json) {
    Out(JsonSetHead() + ", \"wants\": [");
    bool any = false;
    ForEachSetsMissing(first, last, [&](int32_t k, const std::vector<CardRange>& missing) {
      Out(std::string(any ? ",\n  " : "\n  ") + "{\"set\": " + std::to_string(k) +
          ", \"missing\": " + json::Ranges(missing) + "}");
      any = true;
    });
    Out(any ? "\n]}\n" : "]}\n");
  } else {
    ForEachSetsMissing(first, last, [&](int32_t k, const std::vector<CardRange>& missing) {
      Out((set > 0 ? std::string() : "set " + std::to_string(k) + ": ") + RangesText(missing) + "\n");
    });
  }
  return kDone;
}

}  // namespace

const Command kMissingCommand = {
    "missing", "[--json] SET [K]", "the want list: the cards set #K lacks, as ranges",
    "Prints the cards set #K does not hold, as the missing report lists them,\n"
    "in ascending ranges on one line: \"2-4, 7, 12-15\" (an empty line when the\n"
    "set is complete). Without K, one line per set: \"set K: RANGES\".\n"
    "  --json  one JSON object instead, with the ranges as [first, last] pairs\n",
    "--json ", Missing};

}  // namespace shell
