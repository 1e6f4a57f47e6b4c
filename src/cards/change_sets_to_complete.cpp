// SPDX-License-Identifier: MIT
// The info file is written anew under another name with its first line as it
// was, then renamed over the old one, so a failure never leaves half a file.
// The second line is read back as 2 characters, so 1..99 is what it can hold.
// An empty line, or Esc on an empty line, changes nothing; the window leaves
// white on blue as the console colours.
#include "cards/change_sets_to_complete.h"

#include <cstdint>
#include <optional>
#include <string>

#include "system/parse_number.h"
#include "system/text_limits.h"
#include "platform/pc/console.h"
#include "platform/files/dosfile.h"
#include "platform/files/file_io.h"
#include "platform/files/file_replacement.h"
#include "platform/pc/keyboard.h"
#include "setfiles/open_set.h"
#include "setfiles/require_open_set.h"
#include "ui/attr.h"
#include "ui/windows.h"
#include "ui/wintext.h"

namespace {

constexpr std::size_t kWholeLine = 65535;

void Finish(std::string_view message) {
  ClearWindow();
  WriteCentred(message, 3);
  KeyPrompt("Press a key.", 6);
  CloseWindow();
}

// The info file LoadSet read, and no other of a name that differs only in case.
void RewriteInfoFile(int16_t sets) {
  // The rename below would replace a read-only file as well: refuse it as a
  // read-only set file is refused, before anything is written.
  dosfile::CheckWritable(OpenSet.InfoFilePath, "open");
  dosfile::TextFile info;
  dosfile::OpenRead(info, OpenSet.InfoFilePath);
  const std::string firstLine = dosfile::ReadLine(info, kWholeLine);
  dosfile::Close(info);
  dosfile::Replacement replacement;
  dosfile::PrepareReplacement(replacement, OpenSet.InfoFilePath, true);
  dosfile::TextFile fresh;
  dosfile::CreateText(fresh, replacement.temp);
  fresh.name = OpenSet.InfoFilePath;  // a failure names the user's file, not the hidden one
  dosfile::WriteLine(fresh, firstLine);
  dosfile::WriteLine(fresh, Decimal(sets));
  dosfile::Close(fresh);
  dosfile::CommitReplacement(replacement);
}

}  // namespace

void ChangeSetsToComplete() {
  if (!RequireOpenSet()) return;
  OpenWindow(10, 20, 8, 45, MakeAttr(15, 1), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle("Sets to Complete", 1);
  console::SetTextColour(15);
  console::SetBackground(1);
  console::WriteLine();
  console::WriteLine(" Now making " + OpenSet.SetsToCompleteText + " sets.");
  console::WriteLine();
  console::Write(" New number of sets (1-99) : ");
  const std::optional<std::string> typed = console::ReadLineOrEscape();
  if (!typed || typed->empty()) {
    CloseWindow();
    return;
  }
  const int32_t sets = ParseNumber(Cut(*typed, kMaxSetText));
  if (sets < 1 || sets > kMostSetsToComplete) {
    Finish("Please type a number from 1 to 99.");
    return;
  }
  RewriteInfoFile(static_cast<int16_t>(sets));
  OpenSet.SetsToComplete = static_cast<int16_t>(sets);
  OpenSet.SetsToCompleteText = Decimal(sets);
  Finish("Now making " + OpenSet.SetsToCompleteText + " sets.");
}
