// SPDX-License-Identifier: MIT
// `cardolog add SET [NUMBER...]`: files card numbers by the screens' rule,
// one verdict line per number, and per card of a range "A-B". A dry run
// judges each card by the same rule against its count as the run so far
// would have left it, and writes nothing.
#include <iostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/shell_contract.h"
#include "app/shell_options.h"
#include "cards/card_ranges.h"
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

struct Run {
  bool dryRun = false;
  std::unordered_map<int32_t, int> filedSoFar;  // a dry run's filings, by card
};

Filing FileOrJudge(Run& run, int32_t n) {
  if (!run.dryRun) return FileCardNumber(n);
  if (!IsCardOfSet(n)) return Filing{};
  ReadCardCount(n);
  int& filed = run.filedSoFar[n];
  const Filing filing = FilingFor(CardCount + filed);
  if (filing.verdict == Filing::Verdict::File) ++filed;
  return filing;
}

void VerdictLine(const std::string& typed, const std::string& verdict) {
  std::string line = printable::Escaped(typed);
  if (line.size() < 8) line.append(8 - line.size(), ' ');
  Out(line + "  " + verdict + "\n");
}

// A range is filed card by card only when every card of it is in the set.
bool AddRange(Run& run, const std::string& typed, const CardRange& range) {
  if (range.first > range.last) {
    VerdictLine(typed, "refused: the first card is above the last");
    return false;
  }
  if (!IsCardOfSet(range.first) || !IsCardOfSet(range.last)) {
    VerdictLine(typed, "refused: reaches outside this set");
    return false;
  }
  for (int32_t card = range.first; card <= range.last; ++card)
    VerdictLine(std::to_string(card), Verdict(FileOrJudge(run, card)));
  return true;
}

// One typed number or range: its lines of output; false when it was refused.
bool AddOne(Run& run, const std::string& typed) {
  const std::string text = Cut(typed, kMaxSetText);
  if (const std::optional<CardRange> range = ParseCardRange(text)) return AddRange(run, typed, *range);
  const Filing filing = FileOrJudge(run, ParseNumber(text));
  VerdictLine(typed, Verdict(filing));
  return filing.verdict != Filing::Verdict::Refused;
}

bool EndsTheList(const std::string& line) { return line == "X" || line == "x"; }

int Add(const std::vector<std::string>& given) {
  std::vector<std::string> operands = given;
  Run run;
  run.dryRun = TakeOption(operands, "--dry-run");
  if (const std::string option = UnknownOption(operands); !option.empty())
    return Usage("add has no option " + option);
  if (operands.empty()) return Usage("add takes a set, and card numbers or a list on standard input");
  if (!OpenTheSet(operands[0])) return kOpenElsewhere;
  const std::vector<std::string> numbers(operands.begin() + 1, operands.end());
  bool allTaken = true;
  if (!numbers.empty()) {
    for (const std::string& number : numbers) {
      if (EndsTheList(number)) break;
      allTaken = AddOne(run, number) && allTaken;
    }
  } else {
    for (std::string line; std::getline(std::cin, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (EndsTheList(line)) break;
      allTaken = AddOne(run, line) && allTaken;
    }
  }
  FlushSetFile();  // on the disk before the command ends
  return allTaken ? kDone : kRefused;
}

}  // namespace

const Command kAddCommand = {
    "add", "[--dry-run] SET [NUMBER...]", "file card numbers (without NUMBERs, one per line from stdin)",
    "Files each NUMBER into the next set that lacks it, as Add Cards does, and\n"
    "prints one verdict line per number. Without NUMBERs, reads one number per\n"
    "line from standard input, up to the end or a line \"X\". A range A-B files\n"
    "the cards A to B in order, one verdict line each; a range that reaches\n"
    "outside the set is refused whole.\n"
    "  --dry-run  print the verdicts, file nothing\n",
    Add};

}  // namespace shell
