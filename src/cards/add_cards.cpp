// SPDX-License-Identifier: MIT
// The filing rule is cards/filing.h; here is its screen. A line that is not
// entirely a number (TypedNumber) is refused as a number outside the set is,
// never filed as card 0. The digits of the set number take colour 12 + c
// (16 and above blink); counts below -12, which only a range change can
// make, show their set number in white.
#include "cards/add_cards.h"

#include <cstdint>
#include <optional>
#include <string>

#include "system/parse_number.h"
#include "ui/menu_state.h"
#include "system/text_limits.h"
#include "cards/filing.h"
#include "platform/pc/console.h"
#include "platform/files/file_name_text.h"
#include "setfiles/open_set.h"
#include "setfiles/require_open_set.h"
#include "ui/attr.h"
#include "ui/windows.h"
#include "ui/wintext.h"

namespace {

constexpr int kVerdictColumn = 40;

void WriteHeader() {
  console::SetTextColour(15);
  console::WriteLine();
  console::Write("Playing with set:  ");
  console::SetTextColour(12);
  console::WriteGlyphs(file_name_text::Shown(OpenSet.SetFileName));  // a file name's bytes are shown, never obeyed
  console::WriteLine();
  console::SetTextColour(14);
  console::Write("Total cards:  ");
  console::SetTextColour(12);
  console::WriteLine(Decimal(OpenSet.TotalCards));
  console::SetTextColour(14);
  console::Write("Making ");
  console::SetTextColour(12);
  console::WriteGlyphs(OpenSet.SetsToCompleteText);
  console::SetTextColour(14);
  console::WriteLine(" sets.");
  console::WriteLine();
  console::WriteLine("Enter card numbers now.  Discard or file as instructed.");
  console::WriteLine("Put an 'X' on a line by itself to end.");
  console::WriteLine();
}

int SetNumberColour(int count) { return count < -12 ? 15 : 12 + count; }

// The verdict for one typed line, on the prompt's line from column 40.
void FileCard(const std::string& line) {
  console::GotoXY(kVerdictColumn, console::WhereY() - 1);
  const std::optional<int32_t> n = TypedNumber(line);
  const Filing filing = n ? FileCardNumber(*n) : Filing{};
  switch (filing.verdict) {
    case Filing::Verdict::Refused:
      console::SetTextColour(12);
      console::Write("\a");
      console::WriteLine("Please check your number!");
      break;
    case Filing::Verdict::Discard:
      console::SetTextColour(12);
      console::WriteLine("DISCARD.  Card in all sets.");
      break;
    case Filing::Verdict::File:
      console::SetTextColour(14);
      console::Write("FILE:  Set #");
      console::SetTextColour(SetNumberColour(filing.count));
      console::WriteLine(Decimal(filing.set));
      break;
  }
}

}  // namespace

void AddCards() {
  if (!RequireOpenSet()) return;
  OpenWindow(4, 4, 18, 71, MakeAttr(15, 1), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle("Add Cards to Set", 1);
  console::SetBackground(1);
  ShowCursor();
  WriteHeader();
  for (;;) {
    console::SetTextColour(14);
    console::Write("Number --> ");
    const std::string line = Cut(console::ReadLine(), kMaxSetText);
    if (line == "X" || line == "x") break;
    FileCard(line);
  }
  FlushSetFile();
  HideCursor();
  CloseWindow();
}
