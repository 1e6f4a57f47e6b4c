// SPDX-License-Identifier: MIT
// `cardolog add SET [NUMBER...]`: files card numbers by the screens' rule,
// one verdict line per number.
#include <iostream>
#include <string>
#include <vector>

#include "app/shell_contract.h"
#include "cards/filing.h"
#include "platform/printable.h"
#include "setfiles/open_set.h"
#include "system/parse_number.h"
#include "system/text_limits.h"

namespace shell {
namespace {

std::string Verdict(const Filing& filing) {
  switch (filing.verdict) {
    case Filing::Verdict::File:
      return "FILE into set #" + std::to_string(filing.set);
    case Filing::Verdict::Discard:
      return "DISCARD, in all sets";
    case Filing::Verdict::Refused:
      break;
  }
  return "refused: not a card of this set";
}

// One typed number: its line of output; false when it was refused.
bool AddOne(const std::string& typed) {
  const Filing filing = FileCardNumber(ParseNumber(Cut(typed, kMaxSetText)));
  std::string line = printable::Escaped(typed);
  if (line.size() < 8) line.append(8 - line.size(), ' ');
  Out(line + "  " + Verdict(filing) + "\n");
  return filing.verdict != Filing::Verdict::Refused;
}

bool EndsTheList(const std::string& line) { return line == "X" || line == "x"; }

int Add(const std::vector<std::string>& operands) {
  if (operands.empty()) return Usage("add takes a set, and card numbers or a list on standard input");
  if (!OpenTheSet(operands[0])) return kOpenElsewhere;
  const std::vector<std::string> numbers(operands.begin() + 1, operands.end());
  bool allTaken = true;
  if (!numbers.empty()) {
    for (const std::string& number : numbers) {
      if (EndsTheList(number)) break;
      allTaken = AddOne(number) && allTaken;
    }
  } else {
    for (std::string line; std::getline(std::cin, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (EndsTheList(line)) break;
      allTaken = AddOne(line) && allTaken;
    }
  }
  FlushSetFile();  // on the disk before the command ends
  return allTaken ? kDone : kRefused;
}

}  // namespace

const Command kAddCommand = {
    "add", "SET [NUMBER...]", "file card numbers (without NUMBERs, one per line from stdin)",
    "Files each NUMBER into the next set that lacks it, as Add Cards does, and\n"
    "prints one verdict line per number. Without NUMBERs, reads one number per\n"
    "line from standard input, up to the end or a line \"X\".\n",
    Add};

}  // namespace shell
