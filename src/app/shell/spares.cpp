// SPDX-License-Identifier: MIT
// `cardolog spares [--json] SET`: the trade box, the set's spares on one
// line as collectors post them, by setfiles/spares.h's rule.
#include <string>
#include <vector>

#include "app/shell/json_text.h"
#include "app/shell/contract.h"
#include "app/shell/options.h"
#include "app/shell/set_head.h"
#include "setfiles/open_set.h"
#include "setfiles/spares.h"
#include "system/spare_list.h"

namespace shell {
namespace {

// Works on a copy of the words, from which the option is taken so that just the set remains, and
// opens that set for reading. Its spares are gathered once into a list, and either the text line
// or the JSON object is made from that list.
int Spares(const std::vector<std::string>& given) {
  std::vector<std::string> operands = given;
  // Must come before the count: "--json A" is two words until the option is gone.
  const bool json = TakeOption(operands, "--json");
  if (operands.size() != 1) return Usage("spares takes one set");
  OpenTheSet(operands[0], Access::Read);
  const std::vector<CardCopies> spares = OpenSetSpares();
  // JsonSetHead leaves its object open, so the brace is closed here.
  if (json) {
    Out(JsonSetHead() + ", \"copies\": " + std::to_string(SpareCopies(spares)) + ", \"spares\": " + json::Spares(spares) + "}\n");
    return kDone;
  }
  Out(SparesText(spares) + "\n");
  return kDone;
}

}  // namespace

const Command kSparesCommand = {
    "spares", "[--json] SET", "the spares to trade, as one line",
    "Prints the set's spares, the copies add discarded (every set held the card\n"
    "already) and the copies of a card beyond the sets, in ascending order on\n"
    "one line: \"17, 23 x2, 40-44\" (a range is consecutive cards with one spare\n"
    "each; \"x N\" follows a card with N spares). An empty line when there are\n"
    "none. It reads the set without its lock.\n"
    "  --json  one JSON object instead: \"copies\" in all, and \"spares\" as\n"
    "          {\"card\", \"copies\"} objects\n",
    "--json ", Spares};

}  // namespace shell
