// SPDX-License-Identifier: MIT
// `cardolog add SET [NUMBER...]`: files card numbers by the screens' rule,
// one verdict line per number, and per card of a range "A-B" (the list as
// shell/card_list.h reads it); a discard is counted among the spares. A dry
// run judges each card by the same rule against its count as the run so far
// would have left it, takes no lock and writes nothing.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/shell/card_list.h"
#include "app/shell/contract.h"
#include "app/shell/options.h"
#include "cards/filing.h"
#include "setfiles/open_set.h"

namespace shell {
namespace {

struct Run {
  bool dryRun = false;
  std::unordered_map<int32_t, int> filedSoFar;  // a dry run's filings, by card
};

Filing FileOrJudge(Run& run, int32_t card) {
  if (!run.dryRun) return FileCardNumber(card);
  ReadCardCount(card);
  int& filed = run.filedSoFar[card];
  const Filing filing = FilingFor(OpenSet.CardCount + filed);
  if (filing.verdict == Filing::Verdict::File) ++filed;
  return filing;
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

int Add(const std::vector<std::string>& given) {
  std::vector<std::string> operands = given;
  Run run;
  run.dryRun = TakeOption(operands, "--dry-run");
  if (operands.empty()) return Usage("add takes a set, and card numbers or a list on standard input");
  if (run.dryRun) {
    OpenTheSet(operands[0], Access::Read);
  } else {
    ChangesTheSet();
    if (!OpenTheSet(operands[0], Access::Write)) return kSetBusy;
  }
  return ForEachListedCard(std::vector<std::string>(operands.begin() + 1, operands.end()),
                           [&run](std::string_view typed, int32_t card) { return FileCard(run, typed, card); });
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
