// SPDX-License-Identifier: MIT
// The export is written under a temporary name and renamed over BaseName.TXT
// (the one spelled with the set file's own base) only when it is complete, so
// a failure never leaves a half-written file in the place of a good one, nor
// a temporary file behind. It cannot be cancelled once the first key is read.
#include "reports/export_card_list.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "system/text_limits.h"
#include "system/version.h"
#include "platform/files/dosfile.h"
#include "platform/files/file_replacement.h"
#include "platform/interruptible.h"
#include "platform/pc/keyboard.h"
#include "setfiles/open_set.h"
#include "setfiles/require_open_set.h"
#include "ui/attr.h"
#include "ui/windows.h"
#include "ui/wintext.h"

std::string CardColumn(int32_t card) {
  const std::string number = Decimal(card);
  std::string column = number + "      ";
  if (number.size() == 1) column += "  ";
  if (number.size() == 2) column += " ";
  return column;
}

void WriteCardList(const std::function<void(std::string_view)>& line,
                   const std::function<void(int32_t)>& progress) {
  line(std::string("; CARDOLOG v") + kVersion + " Export for Set " + OpenSet.SetFileName);
  line(";");
  line(";Card    ");
  line("");
  std::string marks = ";----    ";
  for (int set = 1; set <= OpenSet.SetsToComplete; ++set) marks += "-  ";
  line(marks);
  // A card with count c is in sets 1 to c: its cells are the last
  // 3 x SetsToComplete bytes of c marks followed by blanks, cut from one
  // string of every mark then every blank, so a line is two appends.
  const int sets = std::max<int>(OpenSet.SetsToComplete, 0);
  std::string cells;
  for (int set = 1; set <= sets; ++set) cells += "X  ";
  cells.append(3 * static_cast<std::size_t>(sets), ' ');
  std::string text;
  ForEachCardCount([&](int32_t card, int16_t count) {
    interruptible::Step();
    progress(card);
    OpenSet.CardCount = count;
    const int held = std::clamp<int>(OpenSet.CardCount, 0, sets);
    text = CardColumn(card);
    text.append(cells, 3 * static_cast<std::size_t>(sets - held), 3 * static_cast<std::size_t>(sets));
    line(text);
  });
}

void ExportCardList() {
  if (!RequireOpenSet()) return;
  OpenWindow(12, 24, 10, 46, MakeAttr(14, 3), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle("Export Card List", 1);
  WriteCentred("This exports a list of cards in active sets.", 2);
  KeyPrompt("Press a key when ready.", 4);
  ClearWindow();
  WriteAt("Processing #", 8, 6);
  const dosfile::NameOnDisk existing = dosfile::FindCompanion(BaseNameOf(OpenSet.SetFilePath), "TXT");
  const std::string exportName = existing.exists ? existing.path : BaseNameOf(OpenSet.SetFilePath) + ".TXT";
  dosfile::Replacement replacement;
  dosfile::PrepareReplacement(replacement, exportName, true);
  dosfile::TextFile file;
  dosfile::CreateText(file, replacement.temp);
  file.name = exportName;  // a failure names the user's file, not the hidden one
  WriteCardList([&](std::string_view text) { dosfile::WriteLine(file, text); },
                [](int32_t card) { WriteAt(Decimal(card), 20, 6); });
  dosfile::Close(file);
  dosfile::CommitReplacement(replacement);
  ClearWindow();
  KeyPrompt("Done!  Press a key.", 6);
  CloseWindow();
}
