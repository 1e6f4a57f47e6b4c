// SPDX-License-Identifier: MIT
// `cardolog status [SET]`: the set at a glance, by the inventory report's
// holding rule; without SET every set of the directory.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/shell/contract.h"
#include "app/shell/options.h"
#include "app/shell/set_head.h"
#include "app/shell/status_all.h"
#include "platform/printable.h"
#include "reports/set_holdings.h"
#include "setfiles/open_set.h"
#include "setfiles/spares.h"

namespace shell {
namespace {

// Takes --json off first, then lets the number of words left decide: none goes to the directory's
// table, one opens that set for reading. The held counts, one per set, feed either the JSON object
// or a text of header lines and a table. That text is gathered in one string and written by a
// single Out at the end.
int Status(const std::vector<std::string>& given) {
  std::vector<std::string> operands = given;
  const bool json = TakeOption(operands, "--json");
  // Has to follow TakeOption, so that a lone "--json" still means every set.
  if (operands.empty()) return StatusOfDirectory(json);
  if (operands.size() != 1) return Usage("status takes one set, or none for every set");
  OpenTheSet(operands[0], Access::Read);
  const std::vector<int32_t> held = HeldPerSet();
  if (json) {
    Out(StatusObject(held) + "\n");
    return kDone;
  }
  const long cards = CardsOfSet();
  // The holding rule of the inventory report: every set holds what the last one does.
  const long everySet = held.empty() ? 0 : held.back();
  // The lines below follow the open set's globals, so no other set may be opened before they are
  // done.
  std::string out;
  out += "set name:  " + Utf8Text(OpenSet.FullName) + "\n";
  out += "set file:  " + printable::Escaped(OpenSet.SetFilePath) + "\n";
  out += "cards:     " + std::to_string(cards) + "\n";
  // The set's own text is shown here, while the JSON head gives the number from SetsOfSet.
  out += "sets:      " + Utf8Text(OpenSet.SetsToCompleteText) + "\n";
  const std::vector<CardCopies> spares = OpenSetSpares();
  out += "spares:    " + std::to_string(SpareCopies(spares)) + " copies of " + std::to_string(spares.size()) + " cards\n";
  out += "\n";
  // The columns, their spaces and the newline come to 40 characters. The widths are minimums, so a
  // longer number pushes its row out, and snprintf cuts at the buffer's end.
  char line[96];
  std::snprintf(line, sizeof line, "%-5s %7s %7s %8s %8s\n", "set", "held", "of", "percent", "missing");
  out += line;
  // Sets are numbered from 1 but held is indexed from 0. With no sets only the "all" row is
  // printed, with 0 held.
  for (std::size_t set = 1; set <= held.size(); ++set) {
    const long h = held[set - 1];
    std::snprintf(line, sizeof line, "%-5zu %7ld %7ld %8s %8ld\n", set, h, cards, Percent(h, cards).c_str(), cards - h);
    out += line;
  }
  // With 200 cards and held counts of 180, 150 and 120, this row shows 120 held and 80 missing.
  std::snprintf(line, sizeof line, "%-5s %7ld %7ld %8s %8ld\n", "all", everySet, cards, Percent(everySet, cards).c_str(),
                cards - everySet);
  out += line;
  Out(out);
  return kDone;
}

}  // namespace

const Command kStatusCommand = {
    "status", "[--json] [SET]", "the set at a glance; without SET, every set",
    "Shows the set's name, its number of cards and of sets to complete, and for\n"
    "each set how many of its cards are held and missing. Without SET, one line\n"
    "for every set in the directory, in the order of the file selector: file,\n"
    "full name, cards, sets to complete and each set's percentage complete; a set\n"
    "that cannot be read is listed with the reason. It reads the sets without\n"
    "their locks, beside a CARDOLOG that has one open. The spares line counts the\n"
    "copies to trade and the cards they are of, as spares lists them.\n"
    "  --json  one JSON document instead: an object for SET, an array without\n"
    "          SET, one object per set\n",
    "--json ", Status};

}  // namespace shell
