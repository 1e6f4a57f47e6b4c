// SPDX-License-Identifier: MIT
#include "app/shell/options.h"

#include <algorithm>

namespace shell {
namespace {

// How many words at the front of the running command's operands are still
// options; set once per command, before it runs.
std::size_t optionsLeft = 0;

// A bare "--" is not an option but the end of them, and a word such as "-5" stays an operand.
bool IsOptionWord(std::string_view word) { return word == "-h" || (word.size() > 2 && word.starts_with("--")); }

// An option that takes a value stands in the list as "--have= ". The space or start required
// before it keeps the tail of a longer name from matching.
bool TakesValue(std::string_view valueOptions, std::string_view word) {
  const std::size_t at = valueOptions.find(std::string(word) + "= ");
  return at != std::string_view::npos && (at == 0 || valueOptions[at - 1] == ' ');
}

}  // namespace

CommandWords GatherOptions(const std::vector<std::string>& words, std::string_view valueOptions) {
  CommandWords gathered;
  std::vector<std::string> operands;
  bool ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // The first "--" is dropped; each later word is an operand, even another "--".
    if (!ended && word == "--")
      ended = true;
    else if (!ended && IsOptionWord(word) && TakesValue(valueOptions, word) && i + 1 < words.size())
      gathered.words.push_back(word + "=" + words[++i]);
    else if (!ended && IsOptionWord(word))
      gathered.words.push_back(word);
    else
      operands.push_back(word);
  }
  // Counted before the operands are appended, so an operand that looks like an option lies beyond
  // the count.
  gathered.optionCount = gathered.words.size();
  gathered.words.insert(gathered.words.end(), operands.begin(), operands.end());
  return gathered;
}

// Has to run before a command takes its options: with a count of 0 the Take functions find none.
void UseOptionsOf(const CommandWords& gathered) { optionsLeft = gathered.optionCount; }

bool TakeOption(std::vector<std::string>& operands, std::string_view option) {
  const auto optionsEnd = operands.begin() + static_cast<std::ptrdiff_t>(std::min(optionsLeft, operands.size()));
  const auto kept = std::remove(operands.begin(), optionsEnd, option);
  const auto taken = static_cast<std::size_t>(optionsEnd - kept);
  operands.erase(kept, optionsEnd);
  // The count shrinks with the vector, so the boundary stays at the first operand: taking one of
  // two options leaves 1. Repeats of an option are removed together.
  optionsLeft -= std::min(taken, optionsLeft);
  return taken > 0;
}

// Matches only the joined "option=value" form. Of several the last value wins and all are removed;
// with none, value is left untouched.
bool TakeOptionValue(std::vector<std::string>& operands, std::string_view option, std::string& value) {
  const std::string prefix = std::string(option) + "=";
  const auto optionsEnd = operands.begin() + static_cast<std::ptrdiff_t>(std::min(optionsLeft, operands.size()));
  bool found = false;
  for (auto word = operands.begin(); word != optionsEnd; ++word)
    if (word->starts_with(prefix)) {
      value = word->substr(prefix.size());
      found = true;
    }
  const auto kept =
      std::remove_if(operands.begin(), optionsEnd, [&](const std::string& word) { return word.starts_with(prefix); });
  const auto taken = static_cast<std::size_t>(optionsEnd - kept);
  operands.erase(kept, optionsEnd);
  optionsLeft -= std::min(taken, optionsLeft);
  return found;
}

}  // namespace shell
