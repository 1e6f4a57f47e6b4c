// SPDX-License-Identifier: MIT
// `cardolog import [--dry-run] SET FILE`: the counts of FILE set into the
// set, all or nothing. The whole list is judged before anything is written;
// then the set file is written anew once, under the set's lock, so that the
// set is never left half imported.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/shell/contract.h"
#include "app/shell/options.h"
#include "app/shell/set_head.h"
#include "platform/printable.h"
#include "platform/standard_streams.h"
#include "reports/count_list.h"
#include "setfiles/open_set.h"
#include "setfiles/rewrite_set_file.h"

namespace shell {
namespace {

// How many of the changes the text form lists; --json lists them all.
constexpr std::size_t kChangesShown = 10;

// One card whose stored count differs from the listed one; the counts are 16-bit, as in the set's
// records.
struct Change {
  int32_t card;
  int16_t from, to;
};

// The heading counts every change, while the lines stop at kChangesShown: 12 changes give "12
// cards changed:", ten lines and "... and 2 more". With no change the heading ends without a colon
// and stands alone.
std::string Text(const std::vector<Change>& changes, bool dryRun) {
  const std::size_t n = changes.size();
  std::string out = std::to_string(n) + (n == 1 ? " card " : " cards ") + (dryRun ? "would change" : "changed");
  out += n == 0 ? "\n" : ":\n";
  for (std::size_t i = 0; i < n && i < kChangesShown; ++i)
    out += "  " + std::to_string(changes[i].card) + ": " + std::to_string(changes[i].from) + " -> " +
           std::to_string(changes[i].to) + "\n";
  if (n > kChangesShown) out += "  ... and " + std::to_string(n - kChangesShown) + " more\n";
  return out;
}

// Lists the changes without the limit Text has. Each entry brings its own separator and line break
// in front, so an empty list closes as [] on the same line.
std::string Json(const std::vector<Change>& changes, bool dryRun) {
  std::string out = JsonSetHead() + ", \"dryRun\": " + (dryRun ? "true" : "false") +
                    ", \"changed\": " + std::to_string(changes.size()) + ", \"changes\": [";
  for (std::size_t i = 0; i < changes.size(); ++i)
    out += std::string(i > 0 ? ",\n  " : "\n  ") + "{\"card\": " + std::to_string(changes[i].card) +
           ", \"from\": " + std::to_string(changes[i].from) + ", \"to\": " + std::to_string(changes[i].to) + "}";
  return out + (changes.empty() ? "]}\n" : "\n]}\n");
}

// Opens the set, reads and judges the whole list, applies it to a copy of the records in memory,
// and only then writes. Every return before RewriteSetFile therefore leaves the set file as it
// was.
int Import(const std::vector<std::string>& given) {
  std::vector<std::string> operands = given;
  // TakeOption also removes the option from operands, so both must be taken before the words are
  // counted and indexed.
  const bool dryRun = TakeOption(operands, "--dry-run");
  const bool json = TakeOption(operands, "--json");
  if (operands.size() != 2) return Usage("import takes a set and a file of counts");
  const std::string& file = operands[1];
  // A dry run asks for read access only and so has no busy case; a real import has to get write
  // access first, or it ends with kSetBusy.
  if (dryRun) {
    OpenTheSet(operands[0], Access::Read);
  } else if (!OpenTheSet(operands[0], Access::Write)) {
    return kSetBusy;
  }
  std::string text, why;
  if (const standard_streams::Whole read = standard_streams::ReadWhole(file, text, why);
      read != standard_streams::Whole::Read) {
    std::fprintf(stderr, "cardolog: cannot read %s (%s)\n", printable::Escaped(file).c_str(), why.c_str());
    return read == standard_streams::Whole::TooLong ? kRefused : kNoInput;
  }
  // The list is judged against the open set's own limits, so the set has to be open before
  // ReadCountList runs.
  const int32_t cards = CardsOfSet();
  const int sets = SetsOfSet();
  const CountList list = ReadCountList(text, cards, sets);
  // All refused lines are reported before returning, so one run shows everything there is to
  // correct in the file.
  if (!list.refused.empty()) {
    for (const RefusedLine& refused : list.refused)
      std::fprintf(stderr, "cardolog: %s:%d: %s\n", printable::Escaped(file).c_str(), refused.line,
                   printable::Escaped(refused.reason).c_str());
    std::fprintf(stderr, "cardolog: nothing imported: %zu %s refused\n", list.refused.size(),
                 list.refused.size() == 1 ? "line" : "lines");
    return kRefused;
  }
  // One slot more than there are cards, so that a card's number is its index. Slot 0 belongs to no
  // card, but it is read with the others and handed back to RewriteSetFile.
  std::vector<int16_t> records(static_cast<std::size_t>(cards) + 1, 0);
  // With a negative TotalCards nothing is read and the zeros stay.
  if (OpenSet.TotalCards >= 0) ReadCardCounts(0, records);
  std::vector<Change> changes;
  for (const CountOfCard& entry : list.counts) {
    // A reference, so that assigning to it updates the records to be written. With 3 sets, a
    // stored 5 shows as 3 marks: a list with 3 marks keeps the 5, one with 2 marks changes it to
    // 2. A plain count of 3 is taken literally and replaces the 5.
    int16_t& record = records[static_cast<std::size_t>(entry.card)];
    // Copies beyond the sets (or a count below 0) are kept where the marks
    // cannot show them.
    if (entry.marks && std::clamp<int>(record, 0, sets) == entry.count) continue;
    // The old count has to be noted before the next line overwrites it. An equal count is not a
    // change, so a list that repeats the stored counts leaves changes empty.
    if (record != entry.count) changes.push_back({entry.card, record, entry.count});
    record = entry.count;
  }
  // The list may name cards in any order; sorting makes both output forms ascend by card, and the
  // few lines Text shows are the lowest card numbers. A list already in order skips the sort.
  const auto byCard = [](const Change& a, const Change& b) { return a.card < b.card; };
  if (!std::is_sorted(changes.begin(), changes.end(), byCard)) std::sort(changes.begin(), changes.end(), byCard);
  // An unchanged set keeps its file as it was, to the byte.
  if (!dryRun && !changes.empty()) RewriteSetFile(records);
  // Comes after the rewrite, so "changed" is not printed before RewriteSetFile has returned.
  Out(json ? Json(changes, dryRun) : Text(changes, dryRun));
  return kDone;
}

}  // namespace

// The exit statuses and the all-or-nothing promise in this help describe what Import returns and
// does, so the two have to change together.
const Command kImportCommand = {
    "import", "[--dry-run] [--json] SET FILE", "set the counts of cards from a list",
    "Sets the count of each card FILE lists (cards it does not list keep\n"
    "theirs). FILE is the card list export writes (a card's X marks are its\n"
    "count; a count the marks cannot show, above the sets or below 0, is kept\n"
    "where they show it as it is), or one card a line: \"CARD COUNT\", \"CARD,COUNT\", \"CARD;COUNT\" or\n"
    "\"CARD x COUNT\", a first line of words (a header) and blank lines skipped.\n"
    "FILE may be a pipe, such as /dev/stdin. All or nothing: a card outside the\n"
    "set, a count outside -32768..32767, a card given twice or a line of another\n"
    "form refuses the whole file (exit status 65, each such line named on stderr\n"
    "with its number and the reason) and nothing changes. Otherwise the set file\n"
    "is written anew as Change Size writes it, under the set's lock, and the\n"
    "command prints how many cards changed and the first changes.\n"
    "Exit status 66 when FILE cannot be read, 75 when another CARDOLOG has the\n"
    "set open.\n"
    "  --dry-run  judge FILE and print what would change; read the set without\n"
    "             its lock, change nothing\n"
    "  --json     one JSON object instead, with every change\n",
    "--dry-run --json ", Import};

}  // namespace shell
