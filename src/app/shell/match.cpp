// SPDX-License-Identifier: MIT
// `cardolog match SET [FILE]`: a want list pasted from a forum or a friend
// (FILE, or standard input) against the set's spares; with --have FILE, the
// other collector's spares against the set's sets. A card the list names
// several times (a card the missing lines of two sets both name) is wanted
// that many times, and met by as many spares as there are.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shell/json_text.h"
#include "app/shell/contract.h"
#include "app/shell/options.h"
#include "app/shell/set_head.h"
#include "cards/filing.h"
#include "platform/printable.h"
#include "platform/standard_streams.h"
#include "setfiles/open_set.h"
#include "setfiles/spares.h"
#include "system/card_ranges.h"
#include "system/spare_list.h"
#include "system/want_list.h"

namespace shell {
namespace {

// How many copies of each card 1..TotalCards the list names (capped far
// above any count); what it names outside the set, and its unreadable
// words, said on stderr.
struct Named {
  std::vector<int32_t> copies;  // by card, [0] unused
  bool allRead = true;
};

Named CardsNamed(std::string_view text, const std::string& source) {
  const int32_t cards = CardsOfSet();
  Named named;
  named.copies.assign(static_cast<std::size_t>(cards) + 1, 0);
  std::vector<std::pair<int, std::string>> told;  // by line, said at the end in the list's order
  const auto tell = [&](int line, const std::string& what) { told.emplace_back(line, what); };
  const std::vector<UnreadWord> unread = ReadWantList(text, [&](const WantedCards& wanted) {
    const int32_t first = std::max(wanted.range.first, 1), last = std::min(wanted.range.last, cards);
    const int32_t each = std::min(wanted.copies, 1 << 20);
    for (int32_t card = first; card <= last; ++card) {
      int32_t& copies = named.copies[static_cast<std::size_t>(card)];
      copies = std::min<int32_t>(copies + each, 1 << 30);
    }
    if (first <= wanted.range.first && last >= wanted.range.last) return;
    std::vector<CardRange> outside;
    if (wanted.range.first < 1) outside.push_back({wanted.range.first, std::min(wanted.range.last, 0)});
    if (wanted.range.last > cards) outside.push_back({std::max(wanted.range.first, cards + 1), wanted.range.last});
    tell(wanted.line, RangesText(outside) + (outside.size() == 1 && outside[0].first == outside[0].last ? " is" : " are") +
                          " not in this set (1 to " + std::to_string(cards) + ")");
  });
  for (const UnreadWord& word : unread) tell(word.line, "'" + printable::Escaped(word.word) + "': " + word.reason);
  std::stable_sort(told.begin(), told.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [line, what] : told)
    std::fprintf(stderr, "cardolog: %s:%d: %s, skipped\n", source.c_str(), line, what.c_str());
  named.allRead = told.empty();
  return named;
}

// The spares of the set that meet the wants.
std::string SparesMet(const Named& wants, bool json) {
  std::vector<CardCopies> met;
  for (const CardCopies& spare : OpenSetSpares()) {
    const int32_t wanted = wants.copies[static_cast<std::size_t>(spare.card)];
    if (wanted > 0) met.push_back({spare.card, std::min(spare.copies, wanted)});
  }
  if (json)
    return JsonSetHead() + ", \"spares\": " + json::Spares(met) + ", \"copies\": " + std::to_string(SpareCopies(met)) +
           "}\n";
  return SparesText(met) + "\n";
}

// The other's spares that the set's sets lack, by the set each copy would
// be filed into: "set K: RANGES" for every set that would gain one.
std::string SetsFilled(const Named& have, bool json) {
  std::vector<RangeBuilder> filled(static_cast<std::size_t>(SetsOfSet()));
  ForEachCardCount([&](int32_t card, int16_t count) {
    const int32_t copies = have.copies[static_cast<std::size_t>(card)];
    for (int32_t i = 0, filedSoFar = 0; i < copies && filedSoFar < static_cast<int32_t>(filled.size()); ++i) {
      const Filing filing = FilingFor(count + i);
      if (filing.verdict != Filing::Verdict::File) break;
      if (filing.set >= 1) {
        filled[static_cast<std::size_t>(filing.set - 1)].Add(card);
        ++filedSoFar;
      }
    }
  });
  std::string out = json ? JsonSetHead() + ", \"fills\": [" : "";
  bool any = false;
  for (std::size_t i = 0; i < filled.size(); ++i) {
    if (filled[i].Ranges().empty()) continue;
    const std::string set = std::to_string(i + 1);
    if (json)
      out += std::string(any ? ",\n  " : "\n  ") + "{\"set\": " + set + ", \"cards\": " + json::Ranges(filled[i].Ranges()) + "}";
    else
      out += "set " + set + ": " + RangesText(filled[i].Ranges()) + "\n";
    any = true;
  }
  if (json) out += any ? "\n]}\n" : "]}\n";
  return out;
}

int Match(const std::vector<std::string>& given) {
  std::vector<std::string> operands = given;
  const bool json = TakeOption(operands, "--json");
  std::string haveFile;
  const bool haves = TakeOptionValue(operands, "--have", haveFile);
  if (TakeOption(operands, "--have") || (haves && haveFile.empty()))
    return Usage("match: --have takes the file of the other's spares");
  if (operands.empty() || operands.size() > 2 || (haves && operands.size() > 1))
    return Usage(haves ? "match --have FILE takes one set" : "match takes a set, and a want list's file or none");
  const std::string file = haves ? haveFile : operands.size() == 2 ? operands[1] : "";
  OpenTheSet(operands[0], Access::Read);
  std::string text, why;
  const std::string source = file.empty() ? "standard input" : printable::Escaped(file);
  if (const standard_streams::Whole read = standard_streams::ReadWhole(file, text, why);
      read != standard_streams::Whole::Read) {
    std::fprintf(stderr, "cardolog: cannot read %s (%s)\n", source.c_str(), why.c_str());
    return read == standard_streams::Whole::TooLong ? kRefused : kNoInput;
  }
  const Named named = CardsNamed(text, source);
  Out(haves ? SetsFilled(named, json) : SparesMet(named, json));
  return named.allRead ? kDone : kRefused;
}

}  // namespace

const Command kMatchCommand = {
    "match", "[--json] SET [FILE | --have FILE]", "the spares a want list meets; --have: what their spares fill",
    "Reads a want list from FILE (standard input without one) and prints the\n"
    "set's spares that meet it, on one line as spares prints them. The list may\n"
    "be pasted as it is: numbers and ranges parted by commas, blanks, line ends\n"
    "or \"#\" signs (\"#1, #2, #4-7\"), a label before them (\"need 1-6, 8-20\"),\n"
    "the lines of missing (\"set 2: 1-4\", with or without its file lines), a\n"
    "count after a card (\"23 x2\"); text after the numbers of a line is ignored\n"
    "where it is plainly not a number (a word, a bracket). A card named N times\n"
    "(wanted for N sets) is met by up to N spares.\n"
    "  --have FILE  read the other collector's spare list instead, and print\n"
    "               which of those cards the set's sets lack, as \"set K:\n"
    "               RANGES\" lines: the set each copy would be filed into\n"
    "  --json       one JSON object instead\n"
    "Numbers outside the set, and words that start as a number but are none,\n"
    "are named on stderr with their line and skipped: exit status 65. 66 when\n"
    "the list cannot be read. It reads the set without its lock.\n",
    "--json --have= ", Match};

}  // namespace shell
