// SPDX-License-Identifier: MIT
// `cardolog add SET [NUMBER...]`: files card numbers by the screens' rule,
// one verdict line per number. Unlike the screens, which take what
// ParseNumber makes of any typed line, a script's line that is not entirely
// a number is refused rather than filed as card 0.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell_contract.h"
#include "cards/filing.h"
#include "platform/printable.h"
#include "platform/standard_streams.h"
#include "setfiles/open_set.h"
#include "system/parse_number.h"

namespace shell {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One typed number: its verdict line; false when it was refused.
bool AddOne(const std::string& typed) {
  const std::string_view text = Trimmed(typed);
  const int32_t number = ParseNumber(text);
  std::string verdict;
  bool taken = false;
  if (text.empty() || ParseError != 0) {
    verdict = "refused: not a number";
  } else if (number < 1) {
    // Record 0 is no card: the reports list cards 1 to TotalCards.
    verdict = "refused: not a card of this set";
  } else {
    const Filing filing = FileCardNumber(number);
    switch (filing.verdict) {
      case Filing::Verdict::File:
        verdict = "FILE into set #" + std::to_string(filing.set);
        taken = true;
        break;
      case Filing::Verdict::Discard:
        verdict = "DISCARD, in all sets";
        taken = true;
        break;
      case Filing::Verdict::Refused:
        verdict = "refused: not a card of this set";
        break;
    }
  }
  std::string line = printable::Escaped(typed);
  if (line.size() < 8) line.append(8 - line.size(), ' ');
  Out(line + "  " + verdict + "\n");
  return taken;
}

bool EndsTheList(const std::string& line) {
  const std::string_view text = Trimmed(line);
  return text == "X" || text == "x";
}

// What was filed reaches the disk, and the verdicts their reader, before
// the command waits for more: a burst typed ahead costs one sync.
void BeforeWaiting() {
  FlushSetFile();
  FlushOut();
}

int Add(const std::vector<std::string>& operands) {
  if (operands.empty()) return Usage("add takes a set, and card numbers or a list on standard input");
  if (!OpenTheSet(operands[0], Access::Write)) return kSetBusy;
  bool allTaken = true;
  if (operands.size() > 1) {
    // Each word is a number: an X among them is refused like any other word.
    for (std::size_t i = 1; i < operands.size(); ++i) allTaken = AddOne(operands[i]) && allTaken;
  } else {
    for (std::string line; standard_streams::ReadLine(line, BeforeWaiting);) {
      if (Trimmed(line).empty()) continue;
      if (EndsTheList(line)) break;
      allTaken = AddOne(line) && allTaken;
    }
  }
  FlushSetFile();  // on the disk before the command ends
  if (!standard_streams::InputFailureReason().empty()) {
    std::fprintf(stderr, "cardolog: cannot read standard input (%s)\n",
                 standard_streams::InputFailureReason().c_str());
    return kOutputFailed;
  }
  return allTaken ? kDone : kRefused;
}

}  // namespace

const Command kAddCommand = {
    "add", "SET [NUMBER...]", "file card numbers (without NUMBERs, one per line from stdin)",
    "Files each NUMBER into the next set that lacks it, as Add Cards does, and\n"
    "prints one verdict line per number: \"FILE into set #K\", \"DISCARD, in all\n"
    "sets\", \"refused: not a card of this set\" or \"refused: not a number\".\n"
    "A number is decimal (+ or - allowed) or $ and hexadecimal; blanks and tabs\n"
    "around it are ignored. Without NUMBERs, reads one number per line from\n"
    "standard input, skipping empty lines, up to the end or a line \"X\".\n"
    "Everything filed is on the disk before it waits for more input.\n"
    "Exit status 65 when a number was refused (the others are filed), 75 when\n"
    "another CARDOLOG has the set open, 74 when the verdicts could not be\n"
    "written (every number is filed all the same).\n",
    "", Add};

}  // namespace shell
