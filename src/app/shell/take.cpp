// SPDX-License-Identifier: MIT
// `cardolog give SET NUMBER...` and `cardolog remove SET NUMBER...`: copies
// leaving the collection by the rule of cards/take_card.h, one verdict line
// per card, the list read as add reads it. give takes spares only; remove
// takes a spare first, else the copy of the highest set that holds the card.
// A dry run judges each card against its holding as the run so far would
// have left it, takes no lock and writes nothing.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/shell/card_list.h"
#include "app/shell/contract.h"
#include "app/shell/options.h"
#include "cards/take_card.h"
#include "setfiles/open_set.h"

namespace shell {
namespace {

struct Run {
  bool sparesOnly = false;  // give
  bool dryRun = false;
  std::unordered_map<int32_t, CardHolding> heldSoFar;  // a dry run's holdings, by card
};

Taking TakeOrJudge(Run& run, int32_t card) {
  if (!run.dryRun) return TakeCardNumber(card, run.sparesOnly);
  const auto [at, first] = run.heldSoFar.try_emplace(card);
  if (first) at->second = HoldingOf(card);
  const Taking taking = TakingFor(at->second, run.sparesOnly);
  at->second = After(at->second, taking);
  return taking;
}

bool TakeCard(Run& run, std::string_view typed, int32_t card) {
  const Taking taking = TakeOrJudge(run, card);
  const std::string verb = run.sparesOnly ? "GIVE" : "TAKE";
  switch (taking.from) {
    case Taking::From::Discards:
    case Taking::From::BeyondTheSets:
      VerdictLine(typed, verb + " from the spares");
      return true;
    case Taking::From::Set:
      VerdictLine(typed, verb + " out of set #" + std::to_string(taking.set));
      return true;
    case Taking::From::Nothing:
      break;
  }
  VerdictLine(typed, run.sparesOnly ? "refused: no spare of this card" : "refused: no copy of this card is held");
  return false;
}

int Take(const std::vector<std::string>& given, bool sparesOnly) {
  std::vector<std::string> operands = given;
  Run run;
  run.sparesOnly = sparesOnly;
  run.dryRun = TakeOption(operands, "--dry-run");
  if (operands.empty())
    return Usage(std::string(sparesOnly ? "give" : "remove") +
                 " takes a set, and card numbers or a list on standard input");
  if (run.dryRun) {
    OpenTheSet(operands[0], Access::Read);
  } else if (!OpenTheSet(operands[0], Access::Write)) {
    return kSetBusy;
  }
  return ForEachListedCard(std::vector<std::string>(operands.begin() + 1, operands.end()),
                           [&run](std::string_view typed, int32_t card) { return TakeCard(run, typed, card); });
}

int Give(const std::vector<std::string>& operands) { return Take(operands, true); }
int Remove(const std::vector<std::string>& operands) { return Take(operands, false); }

}  // namespace

const Command kGiveCommand = {
    "give", "[--dry-run] SET [NUMBER...]", "spares given away: they leave the trade box",
    "Takes one spare of each NUMBER out of the set's spares (the copies add\n"
    "discarded, and the copies of a card beyond the sets) and prints one verdict\n"
    "line per number: \"GIVE from the spares\", or \"refused: no spare of this\n"
    "card\" when it has none. NUMBERs, ranges and standard input as for add.\n"
    "Everything given is on the disk before it waits for more input.\n"
    "Exit status 65 when a number was refused (the others are given), 75 when\n"
    "another CARDOLOG has the set open, 74 when the verdicts could not be\n"
    "written (every number is given all the same).\n"
    "  --dry-run  print the verdicts give would print, the repeats within the\n"
    "             list counted; read the set without its lock, change nothing\n",
    "--dry-run ", Give};

const Command kRemoveCommand = {
    "remove", "[--dry-run] SET [NUMBER...]", "take cards back out of the collection (typed by mistake)",
    "Takes one copy of each NUMBER out of the collection, the inverse of add\n"
    "for its last copy: a spare if it has one (\"TAKE from the spares\"), else\n"
    "the copy of the highest set that holds it, whose count is lowered by one\n"
    "(\"TAKE out of set #K\"). A card that no set holds and that has no spare is\n"
    "refused (\"refused: no copy of this card is held\"). NUMBERs, ranges and\n"
    "standard input as for add; everything taken is on the disk before it waits\n"
    "for more input. Exit status 65 when a number was refused (the others are\n"
    "taken), 75 when another CARDOLOG has the set open, 74 when the verdicts\n"
    "could not be written (every number is taken all the same).\n"
    "  --dry-run  print the verdicts remove would print, the repeats within the\n"
    "             list counted; read the set without its lock, change nothing\n",
    "--dry-run ", Remove};

}  // namespace shell
