// SPDX-License-Identifier: MIT
// Nothing is changed before the amount is typed; then every card of the
// range is written as soon as it is done. A range that reaches past the
// records of the set file, a card number that is not entirely a number
// (TypedNumber), and a number that does not fit 16 bits, are refused before
// any card is read; a count stops at -32768 or 32767 instead
// of wrapping round.
#include "cards/range_change.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

#include "system/parse_number.h"
#include "system/text_limits.h"
#include "platform/pc/console.h"
#include "platform/interruptible.h"
#include "platform/pc/keyboard.h"
#include "setfiles/open_set.h"
#include "setfiles/require_open_set.h"
#include "ui/attr.h"
#include "ui/windows.h"
#include "ui/wintext.h"

namespace {

uint8_t ReadAnswer() { return static_cast<uint8_t>(std::toupper(keyboard::ReadKey())); }

std::optional<int16_t> Sixteen(std::optional<int32_t> value) {
  if (!value || *value < INT16_MIN || *value > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(*value);
}

std::optional<int16_t> ReadCardNumber() { return Sixteen(TypedNumber(Cut(console::ReadLine(), kMaxSetText))); }

// An amount that is no number is 0: the range is rewritten unchanged.
std::optional<int16_t> ReadAmount() { return Sixteen(ParseNumber(Cut(console::ReadLine(), kMaxSetText))); }

// A line end and an empty line after an answer.
void Answered(std::string_view answer) {
  console::WriteLine(answer);
  console::WriteLine();
}

struct Choice {
  uint8_t letter;
  std::string_view answer;
};

// A question answered by one key: the first choice gives true, the second
// false, any other key "Quit." and no answer. Each answer is followed by a
// line end and an empty line.
std::optional<bool> Ask(std::string_view question, Choice first, Choice second) {
  console::Write(question);
  const uint8_t key = ReadAnswer();
  if (key != first.letter && key != second.letter) {
    Answered("Quit.");
    return std::nullopt;
  }
  Answered(key == first.letter ? first.answer : second.answer);
  return key == first.letter;
}

void Refuse(std::string_view message) {
  ClearWindow();
  WriteCentred(message, 2);
  KeyPrompt("Press a key.", 5);
  CloseWindow();
}

int16_t Changed(int16_t count, int16_t amount, bool increase) {
  const int32_t value = increase ? count + amount : count - amount;
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

void RangeChange() {
  if (!RequireOpenSet()) return;
  OpenWindow(5, 1, 7, 60, MakeAttr(14, 3), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle("Range Change", 1);
  WriteCentred("This will group change the number", 2);
  WriteCentred("of cards from a specified range.", 3);
  KeyPrompt("Press a key.", 5);

  ClearWindow();
  console::WriteLine();
  console::SetBackground(3);
  console::Write("Enter the low number : ");
  const std::optional<int16_t> low = ReadCardNumber();
  console::Write("Enter the high number : ");
  const std::optional<int16_t> high = ReadCardNumber();
  // An empty range (low above high) touches no record and is left alone.
  if (!low || !high || (*low <= *high && (*low < 0 || *high > OpenSet.TotalCards))) {
    Refuse("Card numbers run from 0 to " + Decimal(OpenSet.TotalCards) + ".");
    return;
  }

  ClearWindow();
  console::WriteLine();
  const std::optional<bool> confirm = Ask("Confirm change for every card (Y/N/Q)? ", {'Y', "Yes."}, {'N', "No."});
  if (!confirm) {
    CloseWindow();
    return;
  }
  const std::optional<bool> increase = Ask("Do you wish to increase or decrease the # of cards (I/D/Q)? ",
                                           {'I', "Increase."}, {'D', "Decrease."});
  if (!increase) {
    CloseWindow();
    return;
  }
  console::Write(*increase ? "Increase by how much per card : " : "Decrease by how much per card : ");
  const std::optional<int16_t> amount = ReadAmount();
  if (!amount) {
    Refuse("The amount must lie in -32768 to 32767.");
    return;
  }

  ClearWindow();
  for (int32_t i = *low; i <= *high; ++i) {
    interruptible::Step();
    ReadCardCount(i);
    bool change = true;
    if (!*confirm) {
      WriteAt("Changing Card #" + Decimal(i), 2, 2);
    } else {
      console::Write(" Change Card #" + Decimal(i) + " (Y/N/Q)? ");
      const uint8_t key = ReadAnswer();
      if (key != 'Y' && key != 'N') {
        console::WriteLine("Quit.");
        FlushSetFile();
        CloseWindow();
        return;
      }
      change = key == 'Y';
      console::WriteLine(change ? "Yes." : "No.");
    }
    if (change) OpenSet.CardCount = Changed(OpenSet.CardCount, *amount, *increase);
    WriteCardCount(i);
  }
  FlushSetFile();
  ClearWindow();
  WriteCentred("Range Change Complete.", 3);
  KeyPrompt("Press a key.", 6);
  CloseWindow();
  console::SetBackground(1);
}
