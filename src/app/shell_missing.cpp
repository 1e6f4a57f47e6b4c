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
  const std::vector<std::vector<CardRange>> missing = MissingRanges(first, last);
  std::string out;
  if (json) {
    out = JsonSetHead() + ", \"wants\": [";
    for (std::size_t i = 0; i < missing.size(); ++i)
      out += std::string(i > 0 ? ",\n  " : "\n  ") + "{\"set\": " + std::to_string(first + static_cast<int32_t>(i)) +
             ", \"missing\": " + json::Ranges(missing[i]) + "}";
    out += missing.empty() ? "]}\n" : "\n]}\n";
  } else if (set > 0) {
    out = RangesText(missing.front());
    out += '\n';
  } else {
    for (std::size_t i = 0; i < missing.size(); ++i)
      out.append("set ").append(std::to_string(first + static_cast<int32_t>(i))).append(": ")
          .append(RangesText(missing[i])).append("\n");
  }
  Out(out);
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
