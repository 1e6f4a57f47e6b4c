// SPDX-License-Identifier: MIT
// A line that is not entirely a number or a range is refused, as the screens
// refuse it; record 0 is no card here (cards/filing.h).
#include "app/shell/card_list.h"

#include <cstdio>
#include <optional>

#include "app/shell/contract.h"
#include "cards/filing.h"
#include "platform/printable.h"
#include "platform/standard_streams.h"
#include "setfiles/open_set.h"
#include "system/card_ranges.h"
#include "system/parse_number.h"

namespace shell {
namespace {

// A range is taken card by card only when every card of it is in the set.
bool TakeRange(const CardAction& action, std::string_view typed, const CardRange& range) {
  if (range.first > range.last) {
    VerdictLine(typed, "refused: the first card is above the last");
    return false;
  }
  if (!IsCard(range.first) || !IsCard(range.last)) {
    VerdictLine(typed, "refused: reaches outside this set");
    return false;
  }
  bool taken = true;
  for (int32_t card = range.first; card <= range.last; ++card) taken = action(std::to_string(card), card) && taken;
  return taken;
}

// One typed number or range: its verdict lines; false when it was refused.
bool TakeOne(const CardAction& action, const std::string& typed) {
  const std::string_view text = WithoutBlanksAround(typed);
  if (const std::optional<CardRange> range = ParseCardRange(text)) return TakeRange(action, typed, *range);
  const std::optional<int32_t> number = TypedNumber(typed);
  if (!number) {
    VerdictLine(typed, "refused: not a number");
    return false;
  }
  if (!IsCard(*number)) {
    VerdictLine(typed, "refused: not a card of this set");
    return false;
  }
  return action(typed, *number);
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool EndsTheList(const std::string& line) {
  const std::string_view text = WithoutBlanksAround(line);
  return text == "X" || text == "x";
}

// What was written reaches the disk, and the verdicts their reader, before
// the command waits for more: a burst typed ahead costs one sync, and so
// does each buffer of verdicts handed over meanwhile.
void BeforeWaiting() {
  FlushSetFile();
  FlushOut();
}

}  // namespace

void VerdictLine(std::string_view typed, const std::string& verdict) {
  std::string line = printable::Escaped(typed);
  if (line.size() < 8) line.append(8 - line.size(), ' ');
  Out(line + "  " + verdict + "\n");
}

int ForEachListedCard(const std::vector<std::string>& words, const CardAction& action) {
  // A verdict reaches its reader only once its card is on the disk.
  standard_streams::DoBeforeHanding(FlushSetFile);
  bool allTaken = true;
  if (!words.empty()) {
    // Each word is a number: an X among them is refused like any other word.
    for (const std::string& word : words) allTaken = TakeOne(action, word) && allTaken;
  } else {
    // An editor may save the list with a byte-order mark before its first number.
    bool first = true;
    for (std::string line; standard_streams::ReadLine(line, BeforeWaiting); first = false) {
      if (first && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
      if (WithoutBlanksAround(line).empty()) continue;
      if (EndsTheList(line)) break;
      allTaken = TakeOne(action, line) && allTaken;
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

}  // namespace shell
