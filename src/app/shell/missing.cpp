// SPDX-License-Identifier: MIT
// `cardolog missing [SET [K]]`: the want list, the cards set #K lacks as
// ranges, by the missing report's rule; without SET, a block for every set
// of the directory, ready to paste into a forum post (and to be read back
// by `match`).
#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/json_text.h"
#include "app/shell/contract.h"
#include "app/shell/every_set.h"
#include "app/shell/options.h"
#include "app/shell/set_head.h"
#include "platform/printable.h"
#include "reports/set_holdings.h"
#include "setfiles/open_set.h"
#include "system/parse_number.h"

namespace shell {
namespace {

// The open set's want lists of sets first..last as one JSON object.
std::string WantsObject(int32_t first, const std::vector<std::vector<CardRange>>& missing) {
  std::string out = JsonSetHead() + ", \"wants\": [";
  for (std::size_t i = 0; i < missing.size(); ++i)
    out += std::string(i > 0 ? ",\n  " : "\n  ") + "{\"set\": " + std::to_string(first + static_cast<int32_t>(i)) +
           ", \"missing\": " + json::Ranges(missing[i]) + "}";
  return out + (missing.empty() ? "]}" : "\n]}");
}

// "set K: RANGES", a line per set.
std::string WantLines(int32_t first, const std::vector<std::vector<CardRange>>& missing) {
  std::string out;
  for (std::size_t i = 0; i < missing.size(); ++i)
    out.append("set ").append(std::to_string(first + static_cast<int32_t>(i))).append(": ")
        .append(RangesText(missing[i])).append("\n");
  return out;
}

// Every set, in the file selector's order: its file and full name, then its
// want lines; a blank line between sets. Each set's part goes out as soon
// as it is whole, so that a directory's want lists are never all held at once.
int MissingOfDirectory(bool json) {
  std::size_t parts = 0;
  const auto part = [&](const std::string& text) {
    Out(json ? (parts > 0 ? ",\n " : "\n ") : (parts > 0 ? "\n" : ""));
    Out(text);
    ++parts;
  };
  if (json) Out("[");
  const std::vector<SetReading> readings = ReadEverySet(
      [&] {
        const std::vector<std::vector<CardRange>> missing = MissingRanges(1, OpenSet.SetsToComplete);
        part(json ? WantsObject(1, missing)
                  : printable::Escaped(OpenSet.SetFileName) + "  " + Utf8Text(OpenSet.FullName) + "\n" + WantLines(1, missing));
      },
      [&](const SetReading& reading) {
        part(json ? "{\"file\": " + json::NameString(reading.file) + ", \"error\": " +
                        json::NameString(*reading.failure) + "}"
                  : printable::Escaped(reading.file) + "  cannot be read: " + printable::Escaped(*reading.failure) + "\n");
      });
  if (json) Out(readings.empty() ? "]\n" : "\n]\n");
  return EverySetStatus(readings);
}

int Missing(const std::vector<std::string>& given) {
  std::vector<std::string> operands = given;
  const bool json = TakeOption(operands, "--json");
  if (operands.empty()) return MissingOfDirectory(json);
  if (operands.size() > 2) return Usage("missing takes a set, and the number of one of its sets");
  int32_t set = 0;
  if (operands.size() == 2) {
    set = ParseNumber(operands[1]);
    if (ParseError != 0 || set < 1) return Usage("missing takes a set's number, 1 or more: " + operands[1]);
  }
  OpenTheSet(operands[0], Access::Read);
  if (set > 0 && set > OpenSet.SetsToComplete)
    return Usage("the set makes " + std::to_string(SetsOfSet()) + " sets, not " +
                 std::to_string(set));
  const int32_t first = set > 0 ? set : 1, last = set > 0 ? set : OpenSet.SetsToComplete;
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
    "missing", "[--json] [SET [K]]", "the want list: the cards set #K lacks, as ranges",
    "Prints the cards set #K does not hold, as the missing report lists them,\n"
    "in ascending ranges on one line: \"2-4, 7, 12-15\" (an empty line when the\n"
    "set is complete). Without K, one line per set: \"set K: RANGES\". Without\n"
    "SET, every set of the directory in the order of the file selector, a block\n"
    "each: a line with its file and full name, then its \"set K:\" lines, a blank\n"
    "line between blocks; a set that cannot be read has one line with the\n"
    "reason. The blocks can be pasted as they are; match reads them back.\n"
    "  --json  one JSON object instead, with the ranges as [first, last] pairs;\n"
    "          without SET an array of them\n",
    "--json ", Missing};

}  // namespace shell
