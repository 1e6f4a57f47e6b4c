// SPDX-License-Identifier: MIT
// The export's card line is read back by the export's own layout
// (CardColumn, then a 3-character cell per set), so that a list edited into
// another shape is refused rather than guessed at.
#include "reports/count_list.h"

#include <algorithm>
#include <vector>

#include "reports/export_card_list.h"
#include "system/parse_number.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result points into the caller's text and is empty when there are only blanks.
std::string_view Trimmed(std::string_view text) {
  std::size_t first = 0, end = text.size();
  while (first < end && IsBlank(text[first])) ++first;
  while (end > first && IsBlank(text[end - 1])) --end;
  return text.substr(first, end - first);
}

bool HasDigit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

// Collects the result line by line. ReadCountList sets `line` before handing a line over, and each
// line handed over adds one entry, either to the counts or to the refused lines.
struct Reader {
  int32_t totalCards;
  int sets;
  CountList list;
  std::vector<int> lineOfCard;  // where each card was given, by card; 0: not yet
  int line = 0;

  void Refuse(std::string reason) { list.refused.push_back({line, std::move(reason)}); }

  // The card of a line, or 0 (and the line refused).
  int32_t Card(std::string_view text) {
    const int32_t card = ParseNumber(text);
    // ParseError tells of the latest ParseNumber call, so it is read before another number is
    // parsed.
    if (ParseError != 0) {
      Refuse("'" + std::string(text) + "' is not a card number");
      return 0;
    }
    if (card < 1 || card > totalCards) {
      Refuse("card " + std::to_string(card) + " is not a card of this set (1 to " + std::to_string(totalCards) + ")");
      return 0;
    }
    // The range check above keeps this index inside the vector, which has totalCards + 1 elements;
    // element 0 is unused.
    int& given = lineOfCard[static_cast<std::size_t>(card)];
    if (given != 0) {
      Refuse("card " + std::to_string(card) + " is given twice (first on line " + std::to_string(given) + ")");
      return 0;
    }
    // The card is noted before its count is read, so a line refused later for its count still
    // makes a second line for that card a duplicate.
    given = line;
    return card;
  }

  // "12      X  X     ": the number, the export's column, then cells.
  void ExportLine(std::string_view text) {
    const std::size_t digits = text.find_first_not_of("0123456789");
    const std::string_view number = text.substr(0, digits);
    if (number.empty()) return Refuse("not a card line of the export");
    const int32_t card = Card(number);
    if (card == 0) return;
    // The column is rebuilt from the number and compared whole. For card 12 it is nine characters,
    // the number and seven blanks, so the first cell starts at offset 9.
    const std::string column = CardColumn(card);
    // An editor may have cut the blanks at the end of a line.
    std::string_view cells;
    if (text.size() > column.size()) {
      if (text.substr(0, column.size()) != column) return Refuse("not a card line of the export");
      // When the text is no longer than the column, `cells` stays empty and the count is 0: a bare
      // "12" is a card without marks.
      cells = text.substr(column.size());
    } else if (text.find_first_not_of(' ', number.size()) != std::string_view::npos) {
      return Refuse("not a card line of the export");
    }
    int count = 0;
    for (std::size_t at = 0, set = 1; at < cells.size(); at += 3, ++set) {
      std::string cell(cells.substr(at, 3));
      // A last cell that lost its trailing blanks is filled up again, so "X" reads as "X  ".
      cell.resize(3, ' ');
      if (cell != "X  " && cell != "   ") return Refuse("not a card line of the export");
      if (cell == "   ") continue;
      if (static_cast<int>(set) > sets)
        return Refuse("a mark beyond the set's " + std::to_string(sets) + " sets");
      // Marks must run from set 1 without a gap. With sets 1 and 3 marked, count is 1 at set 3,
      // and 2 differs from 3, so the line is refused naming set 2.
      if (count + 1 != static_cast<int>(set))
        return Refuse("set " + std::to_string(set) + " is marked but set " + std::to_string(count + 1) +
                      " is not");
      ++count;
    }
    list.counts.push_back({card, static_cast<int16_t>(count), true});
  }

  // "12 3", "12,3", "12;3", "12 x 3", blanks allowed around the separator.
  void CountLine(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end]) && text[end] != ',' && text[end] != ';' && text[end] != 'x' &&
           text[end] != 'X')
      ++end;
    if (end == text.size()) return Refuse("not CARD COUNT: no count");
    const std::string_view cardText = text.substr(0, end);
    // For "12 x 3" the scan stops at the blank, the rest is "x 3", and dropping one separator
    // leaves "3". In "12 3" the blank itself is the separator.
    std::string_view rest = Trimmed(text.substr(end));
    if (!rest.empty() && (rest[0] == ',' || rest[0] == ';' || rest[0] == 'x' || rest[0] == 'X'))
      rest = Trimmed(rest.substr(1));
    if (rest.empty()) return Refuse("not CARD COUNT: no count");
    const int32_t card = Card(cardText);
    if (card == 0) return;
    const int32_t count = ParseNumber(rest);
    if (ParseError != 0) return Refuse("not CARD COUNT: '" + std::string(rest) + "' is not a count");
    // Checked while still 32 bits wide, because the cast below would change a larger value.
    if (count < INT16_MIN || count > INT16_MAX)
      return Refuse("count " + std::to_string(count) + " is outside -32768 to 32767");
    list.counts.push_back({card, static_cast<int16_t>(count), false});
  }
};

}  // namespace

CountList ReadCountList(std::string_view text, int32_t totalCards, int sets) {
  // The mark has to go before the first line is compared, or an export saved with one would not be
  // recognised.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a spreadsheet's byte order mark
  Reader reader{totalCards, sets, {}, std::vector<int>(static_cast<std::size_t>(std::max<int32_t>(totalCards, 0)) + 1), 0};
  const bool exported = text.starts_with("; CARDOLOG v");
  bool headerPossible = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Every pass consumes a line and its newline, or all that is left when the last line has none,
    // so the loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Skipped lines are counted too, so the numbers in refusals match the lines of the list.
    ++reader.line;
    if (exported) {
      if (line.empty() || line[0] == ';' || Trimmed(line).empty()) continue;
      reader.ExportLine(line.substr(0, line.find_last_not_of(' ') + 1));
      continue;
    }
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.empty()) continue;
    // Only the first line that is not blank can be a header: "Card;Count" is skipped there, but
    // further down it is refused.
    const bool header = headerPossible && !HasDigit(trimmed);
    headerPossible = false;
    if (!header) reader.CountLine(trimmed);
  }
  // A member of a local is not moved on return by itself; without std::move both vectors would be
  // copied.
  return std::move(reader.list);
}
