// SPDX-License-Identifier: MIT
// The export is written under a temporary name and renamed over BaseName.TXT
// (the one spelled with the set file's own base) only when it is complete, so
// a failure never leaves a half-written file in the place of a good one, nor
// a temporary file behind. It cannot be cancelled once the first key is read.
#include "reports/export_card_list.h"

#include <algorithm>
#include <vector>

#include "app/text_limits.h"
#include "app/version.h"
#include "platform/dosfiles.h"
#include "platform/file_replacement.h"
#include "platform/interruptible.h"
#include "platform/keyboard.h"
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

namespace {

void WriteExport(dosfile::TextFile& file) {
  dosfile::WriteLine(file, std::string("; CARDOLOG v") + kVersion + " Export for Set " + SetFileName);
  dosfile::WriteLine(file, ";");
  dosfile::WriteLine(file, ";Card    ");
  dosfile::WriteLine(file, "");
  std::string marks = ";----    ";
  for (int set = 1; set <= SetsToComplete; ++set) marks += "-  ";
  dosfile::WriteLine(file, marks);
  // The counts in one read (in pieces only for a file far larger than any set).
  constexpr int32_t kCountsPerRead = 32768;
  std::vector<int16_t> counts;
  for (int32_t start = 1; start <= TotalCards; start += kCountsPerRead) {
    counts.resize(static_cast<std::size_t>(std::min<int32_t>(kCountsPerRead, TotalCards - start + 1)));
    ReadCardCounts(start, counts);
    for (std::size_t i = 0; i < counts.size(); ++i) {
      const int32_t card = start + static_cast<int32_t>(i);
      interruptible::Step();
      WriteAt(Decimal(card), 20, 6);
      CardCount = counts[i];
      std::string line = CardColumn(card);
      for (int set = 1; set <= SetsToComplete; ++set) line += CardCount >= set ? "X  " : "   ";
      dosfile::WriteLine(file, line);
    }
  }
}

}  // namespace

void ExportCardList() {
  if (!RequireOpenSet()) return;
  OpenWindow(12, 24, 10, 46, MakeAttr(14, 3), 4, 2, 1);
  WindowTitle("Export Card List", 1);
  WriteCentred("This exports a list of cards in active sets.", 2);
  WriteCentred("Press a key when ready.", 4);
  keyboard::ReadKeyOrClick();
  ClearWindow();
  WriteAt("Processing #", 8, 6);
  const dosfile::NameOnDisk existing = dosfile::FindCompanion(BaseNameOf(SetFilePath), "TXT");
  const std::string exportName = existing.exists ? existing.path : BaseNameOf(SetFilePath) + ".TXT";
  dosfile::Replacement replacement;
  dosfile::PrepareReplacement(replacement, exportName, true);
  dosfile::TextFile file;
  dosfile::CreateText(file, replacement.temp);
  file.name = exportName;  // a failure names the user's file, not the hidden one
  WriteExport(file);
  dosfile::Close(file);
  dosfile::CommitReplacement(replacement);
  ClearWindow();
  WriteCentred("Done!  Press a key.", 6);
  keyboard::ReadKeyOrClick();
  CloseWindow();
}
