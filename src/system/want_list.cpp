// SPDX-License-Identifier: MIT
// A line is read word by word. Before its first number a word of letters
// (a label) is passed over, and "set K:" too; after a number, a word that
// cannot start a number ends the line's list. A word that could start one
// but is none is reported, and the rest of the line still read.
#include "system/want_list.h"

#include <optional>

#include "system/parse_number.h"

namespace {

constexpr std::string_view kSeparators = " \t,;#";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool StartsANumber(char c) { return IsDigit(c) || c == '+' || c == '-' || c == '$'; }

// A label's word: no digit, no dot (a dot makes it a file name, as the
// missing command's heading lines start with one).
bool IsLabelWord(std::string_view word) {
  for (const char c : word)
    if (IsDigit(c) || c == '.') return false;
  return true;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(kSeparators, at)) != std::string_view::npos) {
    const std::size_t end = line.find_first_of(kSeparators, at);
    words.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    at = end == std::string_view::npos ? line.size() : end;
  }
  // A list written as a sentence ends with a full stop.
  if (!words.empty() && words.back().size() > 1 && words.back().ends_with('.')) words.back().remove_suffix(1);
  return words;
}

std::optional<int32_t> Number(std::string_view word) {
  const int32_t n = ParseNumber(word);
  if (ParseError != 0 || word.empty() || word[0] == ' ') return std::nullopt;
  return n;
}

// "x2" or "X2": the copies after a card, as the spares line writes them.
std::optional<int32_t> Copies(std::string_view word) {
  if (word.size() < 2 || (word[0] != 'x' && word[0] != 'X')) return std::nullopt;
  const std::optional<int32_t> n = Number(word.substr(1));
  if (!n || *n < 1 || !IsDigit(word[1])) return std::nullopt;
  return n;
}

// Dashes a word processor makes of "-": the en dash and the em dash.
std::string PlainDashes(std::string_view line) {
  std::string plain(line);
  for (const std::string_view dash : {std::string_view("\xE2\x80\x93"), std::string_view("\xE2\x80\x94")})
    for (std::size_t at; (at = plain.find(dash)) != std::string::npos;) plain.replace(at, dash.size(), "-");
  return plain;
}

struct LineReader {
  WantList& list;
  int line;
  std::vector<std::string_view> words;
  std::size_t next = 0;
  bool numbersSeen = false;

  // The line's last cards, still without copies of their own.
  bool LastWithoutCopies() const {
    return numbersSeen && !list.cards.empty() && list.cards.back().line == line && list.cards.back().copies == 1;
  }
  bool SingleCardLast() const {
    return LastWithoutCopies() && list.cards.back().range.first == list.cards.back().range.last;
  }

  void Add(std::string_view word, CardRange range) {
    if (range.first > range.last) {
      list.unread.push_back({line, std::string(word), "the first card is above the last"});
      return;
    }
    list.cards.push_back({line, range, 1});
  }

  // False once the rest of the line is not a list.
  bool Word() {
    const std::string_view word = words[next++];
    const std::string_view peek = next < words.size() ? words[next] : std::string_view();
    if (!numbersSeen) {
      // The missing command's "set K:" before its ranges.
      if ((word == "set" || word == "Set" || word == "SET") && peek.ends_with(':') &&
          Number(peek.substr(0, peek.size() - 1))) {
        ++next;
        return true;
      }
      if (!StartsANumber(word[0]) || word == "-") return IsLabelWord(word);
    }
    if (const std::optional<int32_t> card = Number(word)) {
      numbersSeen = true;
      Add(word, {*card, *card});
      return true;
    }
    if (const std::optional<CardRange> range = ParseCardRange(word)) {
      numbersSeen = true;
      Add(word, *range);
      return true;
    }
    // "1 - 6": a range written with blanks.
    if (word == "-" && SingleCardLast() && Number(peek)) {
      const int32_t last = *Number(peek);
      const CardRange range{list.cards.back().range.first, last};
      list.cards.pop_back();
      Add(std::string(words[next - 2]) + " - " + std::string(peek), range);
      ++next;
      return true;
    }
    // "23 x2", "23 x 2", "23x2": copies of one card.
    std::optional<int32_t> copies = Copies(word);
    if (!copies && (word == "x" || word == "X") && Number(peek) && *Number(peek) >= 1 && IsDigit(peek[0])) {
      copies = Number(peek);
      ++next;
    }
    if (copies && LastWithoutCopies()) {
      list.cards.back().copies = *copies;
      return true;
    }
    if (const std::size_t x = word.find_first_of("xX"); x != std::string_view::npos && IsDigit(word[0])) {
      const std::optional<int32_t> card = Number(word.substr(0, x));
      const std::optional<int32_t> n = Copies(word.substr(x));
      if (card && n) {
        numbersSeen = true;
        list.cards.push_back({line, {*card, *card}, *n});
        return true;
      }
    }
    if (!StartsANumber(word[0])) return false;  // text after the numbers
    list.unread.push_back({line, std::string(word), "not a number"});
    return true;
  }
};

}  // namespace

WantList ReadWantList(std::string_view text) {
  WantList list;
  int line = 0;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string plain = PlainDashes(text.substr(0, end));
    ++line;
    if (end == std::string_view::npos) {
      text = {};
    } else {
      text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    LineReader reader{list, line, Words(plain)};
    while (reader.next < reader.words.size() && reader.Word()) {
    }
  }
  return list;
}
