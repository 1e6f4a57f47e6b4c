// SPDX-License-Identifier: MIT
// The new file is written by RewriteSetFile, completely under a temporary
// name and flushed before one rename puts it in place of the set file LoadSet
// opened (of two sets that differ only in case, that one; a symbolic link
// keeps pointing to it), so there is never a moment without a set file and a failure leaves the
// old set as it was and no temporary file behind. Cards beyond the old size
// start at 0; cards beyond the new size are dropped. The new file is locked
// from its creation and stays open as the open set's file after the rename,
// so the set is never without its lock, and every later operation sees the
// new size. A new number below 1 or beyond 16 bits is refused before any file
// is touched.
#include "cards/change_set_size.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "system/parse_number.h"
#include "system/text_limits.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "setfiles/open_set.h"
#include "setfiles/require_open_set.h"
#include "setfiles/rewrite_set_file.h"
#include "setfiles/spares.h"
#include "ui/attr.h"
#include "ui/windows.h"
#include "ui/wintext.h"

namespace {

void Finish(std::string_view message) {
  WriteCentred(message, 6);
  KeyPrompt("Press a key.", 8);
  CloseWindow();
}

}  // namespace

void ChangeSetSize() {
  if (!RequireOpenSet()) return;
  OpenWindow(7, 20, 12, 45, MakeAttr(15, 1), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle("Convert Set", 1);
  console::WriteLine();
  console::Write("New number of cards in set : ");
  const int32_t cards = ParseNumber(Cut(console::ReadLine(), kMaxSetText));
  if (cards < 1 || cards > INT16_MAX) {
    ClearWindow();
    Finish("A set has 1 to 32767 cards.");
    return;
  }
  // Record 0 belongs to no card and is written as 0.
  std::vector<int16_t> records(static_cast<std::size_t>(cards) + 1, 0);
  const int32_t kept = std::min(cards, OpenSet.TotalCards);
  if (kept >= 1) ReadCardCounts(1, std::span<int16_t>(records).subspan(1, static_cast<std::size_t>(kept)));
  RewriteSetFile(records, [cards] {
    ClearWindow();
    ResizeSpares(static_cast<int16_t>(cards));  // before the set: never a set with spares beyond its cards
  });
  Finish("Conversion complete.");
}
