// SPDX-License-Identifier: MIT
// "Raise Count" works while the count is at most SetsToComplete, so a card
// can reach one more than adding ever files; "Lower Count" never goes below
// 0. A card number with no record behind it (negative, or beyond what a
// 16-bit number holds), and a line that is not entirely a number
// (TypedNumber), are refused before the set file is touched.
// The card window's title shows the typed line as far as it fits between the
// frame's corners: a longer one would be written outside every saved area
// and stay on the screen after the windows close.
#include "cards/edit_card.h"

#include <cstdint>
#include <optional>
#include <string>

#include "system/parse_number.h"
#include "ui/menu_state.h"
#include "system/text_limits.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "setfiles/open_set.h"
#include "setfiles/require_open_set.h"
#include "ui/attr.h"
#include "ui/windows.h"
#include "ui/wintext.h"

namespace {

constexpr int kRaise = 1, kLower = 2;

void RefuseCardNumber(std::string_view message) {
  OpenWindow(12, 40, 5, 30, MakeAttr(14, 4), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle(" [ ERROR ] ", 2);
  WriteCentred(message, 2);
  KeyPrompt("Press a key.", 3);
  CloseWindow();
  CloseWindow();
}

int ChooseChange() {
  SavedMainChoice = Menu.Chosen;
  Menu.Chosen = 0;
  SetMenuItem(Menu, 1, "Raise Count");
  SetMenuItem(Menu, 2, "Lower Count");
  Menu.Count = 2;
  Menu.Start = 2;
  return MenuSelect(Menu);
}

}  // namespace

void EditCard() {
  if (!RequireOpenSet()) return;
  OpenWindow(16, 15, 6, 45, MakeAttr(15, 1), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle("Edit Card", 1);
  console::WriteLine();
  console::SetBackground(1);
  console::Write("   Card # to Edit:  ");
  const std::string line = Cut(console::ReadLine(), kMaxSetText);
  const std::optional<int32_t> typed = TypedNumber(line);
  if (!typed) {
    RefuseCardNumber("Not a Card Number!");
    return;
  }
  const int32_t n = *typed;
  if (n > OpenSet.TotalCards || n > INT16_MAX) {
    RefuseCardNumber("Card Number Too Large!");
    return;
  }
  if (n < 0) {
    RefuseCardNumber("Card Number Below Zero!");
    return;
  }

  OpenWindow(2, 2, 4, 25, MakeAttr(14, 3), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle(Cut("Edit:  Card #" + line, static_cast<std::size_t>(TitleRoom(2))), 2);
  ReadCardCount(n);
  MenuDone = false;
  const int chosen = ChooseChange();
  if (chosen == kRaise && OpenSet.CardCount <= OpenSet.SetsToComplete) ++OpenSet.CardCount;
  if (chosen == kLower && OpenSet.CardCount > 0) --OpenSet.CardCount;
  CloseWindow();
  CloseWindow();
  Menu.Chosen = SavedMainChoice;
  MenuDone = true;
  WriteCardCount(n);
  FlushSetFile();
  ShowCardCount();
  MenuDone = false;
}

void ShowCardCount() {
  OpenWindow(12, 5, 5, 25, MakeAttr(12, 3), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WriteAt("# of cards : " + Decimal(OpenSet.CardCount), 2, 2);
  KeyPrompt("Press a key.", 4);
  CloseWindow();
}
