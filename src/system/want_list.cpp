// SPDX-License-Identifier: MIT
// A line is read word by word. Before its first number a word of letters
// (a label) is passed over, and "set K:" too; after a number, a word that
// cannot start a number ends the line's list. A word that could start one
// but is none is reported, and the rest of the line still read.
#include "system/want_list.h"

#include <functional>
#include <optional>

#include "system/parse_number.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool StartsANumber(char c) { return IsDigit(c) || c == '+' || c == '-' || c == '$'; }

// A label's word: no digit, no dot (a dot makes it a file name, as the
// missing command's heading lines start with one).
bool IsLabelWord(std::string_view word) {
  for (const char c : word)
    if (IsDigit(c) || c == '.') return false;
  return true;
}

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '#' || c == '\t' || c == ';'; }

void Words(std::string_view line, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsSeparator(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !IsSeparator(line[at])) ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  // A list written as a sentence ends with a full stop.
  if (!words.empty() && words.back().size() > 1 && words.back().ends_with('.')) words.back().remove_suffix(1);
}

// Up to 9 decimal digits from text[at] on: the value, at moved past them; -1
// for none. The common word of a list ("12", "12-15") needs no more.
int32_t Digits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  int32_t value = 0;
  while (at < text.size() && at - start < 9 && IsDigit(text[at])) value = value * 10 + (text[at++] - '0');
  return at > start ? value : -1;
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

// The line with the dashes a word processor makes of "-" (the en dash, the
// em dash) made plain, into `plain`.
void PlainDashes(std::string_view line, std::string& plain) {
  plain.assign(line);
  if (line.find('\xE2') == std::string_view::npos) return;
  for (const std::string_view dash : {std::string_view("\xE2\x80\x93"), std::string_view("\xE2\x80\x94")})
    for (std::size_t at; (at = plain.find(dash)) != std::string::npos;) plain.replace(at, dash.size(), "-");
}

struct LineReader {
  const std::function<void(const WantedCards&)>& take;
  std::vector<UnreadWord>& unread;
  int line;
  const std::vector<std::string_view>& words;
  std::size_t next = 0;
  bool numbersSeen = false;
  // The line's last cards, held back for a count or a "- LAST" after them.
  std::optional<WantedCards> pending;

  bool LastWithoutCopies() const { return pending && pending->copies == 1; }
  bool SingleCardLast() const { return LastWithoutCopies() && pending->range.first == pending->range.last; }

  void Flush() {
    if (pending) take(*pending);
    pending.reset();
  }

  void Add(std::string_view word, CardRange range) {
    numbersSeen = true;
    Flush();
    if (range.first > range.last) {
      unread.push_back({line, std::string(word), "the first card is above the last"});
      return;
    }
    pending = WantedCards{line, range, 1};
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
    // The plain forms first, without the general parse.
    std::size_t at = 0;
    if (const int32_t first = Digits(word, at); first >= 0) {
      if (at == word.size()) {
        Add(word, {first, first});
        return true;
      }
      std::size_t end = at + 1;
      const int32_t last = word[at] == '-' ? Digits(word, end) : -1;
      if (last >= 0 && end == word.size()) {
        Add(word, {first, last});
        return true;
      }
    }
    if (const std::optional<int32_t> card = Number(word)) {
      Add(word, {*card, *card});
      return true;
    }
    if (const std::optional<CardRange> range = ParseCardRange(word)) {
      Add(word, *range);
      return true;
    }
    // "1 - 6": a range written with blanks.
    if (word == "-" && SingleCardLast() && Number(peek)) {
      const CardRange range{pending->range.first, *Number(peek)};
      pending.reset();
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
      pending->copies = *copies;
      return true;
    }
    if (const std::size_t x = word.find_first_of("xX"); x != std::string_view::npos && IsDigit(word[0])) {
      const std::optional<int32_t> card = Number(word.substr(0, x));
      const std::optional<int32_t> n = Copies(word.substr(x));
      if (card && n) {
        Add(word, {*card, *card});
        pending->copies = *n;
        return true;
      }
    }
    if (!StartsANumber(word[0])) return false;  // text after the numbers
    unread.push_back({line, std::string(word), "not a number"});
    return true;
  }
};

}  // namespace

std::vector<UnreadWord> ReadWantList(std::string_view text, const std::function<void(const WantedCards&)>& take) {
  std::vector<UnreadWord> unread;
  int line = 0;
  std::string plain;
  std::vector<std::string_view> words;
  while (!text.empty()) {
    std::size_t end = 0;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    PlainDashes(text.substr(0, end), plain);
    ++line;
    text.remove_prefix(end == text.size() ? end : end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    Words(plain, words);
    LineReader reader{take, unread, line, words, 0, false, std::nullopt};
    while (reader.next < reader.words.size() && reader.Word()) {
    }
    reader.Flush();
  }
  return unread;
}
