// SPDX-License-Identifier: MIT
// `cardolog add SET [NUMBER...]`: files card numbers by the screens' rule,
// one verdict line per number, and per card of a range "A-B". Unlike the
// screens, which take what ParseNumber makes of any typed line, a script's
// line that is not entirely a number or a range is refused rather than filed
// as card 0. A dry run judges each card by the same rule against its count
// as the run so far would have left it, takes no lock and writes nothing.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/shell_contract.h"
#include "app/shell_options.h"
#include "system/card_ranges.h"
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

struct Run {
  bool dryRun = false;
  std::unordered_map<int32_t, int> filedSoFar;  // a dry run's filings, by card
};

// Record 0 is no card: the reports list cards 1 to TotalCards.
bool IsCard(int32_t number) { return number >= 1 && IsCardOfSet(number); }

Filing FileOrJudge(Run& run, int32_t card) {
  if (!run.dryRun) return FileCardNumber(card);
  ReadCardCount(card);
  int& filed = run.filedSoFar[card];
  const Filing filing = FilingFor(CardCount + filed);
  if (filing.verdict == Filing::Verdict::File) ++filed;
  return filing;
}

void VerdictLine(std::string_view typed, const std::string& verdict) {
  std::string line = printable::Escaped(typed);
  if (line.size() < 8) line.append(8 - line.size(), ' ');
  Out(line + "  " + verdict + "\n");
}

// The card's verdict line; false when it was refused.
bool FileCard(Run& run, std::string_view typed, int32_t card) {
  const Filing filing = FileOrJudge(run, card);
  switch (filing.verdict) {
    case Filing::Verdict::File:
      VerdictLine(typed, "FILE into set #" + std::to_string(filing.set));
      return true;
    case Filing::Verdict::Discard:
      VerdictLine(typed, "DISCARD, in all sets");
      return true;
    case Filing::Verdict::Refused:
      break;
  }
  VerdictLine(typed, "refused: not a card of this set");
  return false;
}

// A range is filed card by card only when every card of it is in the set.
bool AddRange(Run& run, std::string_view typed, const CardRange& range) {
  if (range.first > range.last) {
    VerdictLine(typed, "refused: the first card is above the last");
    return false;
  }
  if (!IsCard(range.first) || !IsCard(range.last)) {
    VerdictLine(typed, "refused: reaches outside this set");
    return false;
  }
  bool taken = true;
  for (int32_t card = range.first; card <= range.last; ++card)
    taken = FileCard(run, std::to_string(card), card) && taken;
  return taken;
}

// One typed number or range: its verdict lines; false when it was refused.
bool AddOne(Run& run, const std::string& typed) {
  const std::string_view text = Trimmed(typed);
  if (const std::optional<CardRange> range = ParseCardRange(text)) return AddRange(run, typed, *range);
  const int32_t number = ParseNumber(text);
  if (text.empty() || ParseError != 0) {
    VerdictLine(typed, "refused: not a number");
    return false;
  }
  if (!IsCard(number)) {
    VerdictLine(typed, "refused: not a card of this set");
    return false;
  }
  return FileCard(run, typed, number);
}

bool EndsTheList(const std::string& line) {
  const std::string_view text = Trimmed(line);
  return text == "X" || text == "x";
}

// What was filed reaches the disk, and the verdicts their reader, before
// the command waits for more: a burst typed ahead costs one sync, and so
// does each buffer of verdicts handed over meanwhile (see Add).
void BeforeWaiting() {
  FlushSetFile();
  FlushOut();
}

int Add(const std::vector<std::string>& given) {
  std::vector<std::string> operands = given;
  Run run;
  run.dryRun = TakeOption(operands, "--dry-run");
  if (operands.empty()) return Usage("add takes a set, and card numbers or a list on standard input");
  if (run.dryRun) {
    OpenTheSet(operands[0], Access::Read);
  } else if (!OpenTheSet(operands[0], Access::Write)) {
    return kSetBusy;
  }
  // A verdict reaches its reader only once its card is on the disk.
  standard_streams::DoBeforeHanding(FlushSetFile);
  bool allTaken = true;
  if (operands.size() > 1) {
    // Each word is a number: an X among them is refused like any other word.
    for (std::size_t i = 1; i < operands.size(); ++i) allTaken = AddOne(run, operands[i]) && allTaken;
  } else {
    for (std::string line; standard_streams::ReadLine(line, BeforeWaiting);) {
      if (Trimmed(line).empty()) continue;
      if (EndsTheList(line)) break;
      allTaken = AddOne(run, line) && allTaken;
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
    "add", "[--dry-run] SET [NUMBER...]", "file card numbers (without NUMBERs, one per line from stdin)",
    "Files each NUMBER into the next set that lacks it, as Add Cards does, and\n"
    "prints one verdict line per number: \"FILE into set #K\", \"DISCARD, in all\n"
    "sets\", \"refused: not a card of this set\" or \"refused: not a number\".\n"
    "A number is decimal (+ or - allowed) or $ and hexadecimal; blanks and tabs\n"
    "around it are ignored. A range A-B files the cards A to B in order, one\n"
    "verdict line each; a range that reaches outside the set, or whose A is\n"
    "above its B, is refused whole. Without NUMBERs, reads one number or range\n"
    "per line from standard input, skipping empty lines, up to the end or a\n"
    "line \"X\". Everything filed is on the disk before it waits for more input\n"
    "and before the verdicts that report it are written out.\n"
    "Exit status 65 when a number was refused (the others are filed), 75 when\n"
    "another CARDOLOG has the set open, 74 when the verdicts could not be\n"
    "written (every number is filed all the same).\n"
    "  --dry-run  print the verdicts add would print, the repeats within the\n"
    "             list counted; read the set without its lock, change nothing\n",
    "--dry-run ", Add};

}  // namespace shell
