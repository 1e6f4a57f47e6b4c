// SPDX-License-Identifier: MIT
// A list of counts brought in from outside: the card list this program
// exports (a card's "X" cells give its count), or lines of a card and its
// count as a spreadsheet or a person writes them ("12 3", "12,3", "12;3",
// "12 x 3"). The list is judged whole against the set it is for: a caller
// changes nothing unless no line is refused.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CountOfCard {
  int32_t card = 0;
  int16_t count = 0;
  // From the export's marks, which show a count clamped to 0..sets: a count
  // the export shows the same way is the same card as far as the list says.
  bool marks = false;
  bool operator==(const CountOfCard&) const = default;
};

struct RefusedLine {
  int line = 0;  // 1-based
  std::string reason;
  bool operator==(const RefusedLine&) const = default;
};

struct CountList {
  std::vector<CountOfCard> counts;   // in the order of the list, each card once
  std::vector<RefusedLine> refused;  // every refused line, in order
};

// The text of a list for a set of totalCards cards and `sets` sets to
// complete. An export is known by its first line ("; CARDOLOG v..."); its
// other ";" lines and blank lines are its header. In the other form blank
// lines and a first line of words without a digit (a header) are skipped.
// A line is refused for a card outside 1..totalCards, a count outside
// -32768..32767, a card given a second time, marks the export does not
// write (a gap, more than `sets`), or a form that is none of these.
CountList ReadCountList(std::string_view text, int32_t totalCards, int sets);
