// SPDX-License-Identifier: MIT
#include "app/shell_options.h"

#include <algorithm>

namespace shell {
namespace {

// How many words at the front of the running command's operands are still
// options; set once per command, before it runs.
std::size_t optionsLeft = 0;

bool IsOptionWord(std::string_view word) { return word == "-h" || (word.size() > 2 && word.starts_with("--")); }

}  // namespace

CommandWords GatherOptions(const std::vector<std::string>& words) {
  CommandWords gathered;
  std::vector<std::string> operands;
  bool ended = false;
  for (const std::string& word : words) {
    if (!ended && word == "--")
      ended = true;
    else if (!ended && IsOptionWord(word))
      gathered.words.push_back(word);
    else
      operands.push_back(word);
  }
  gathered.optionCount = gathered.words.size();
  gathered.words.insert(gathered.words.end(), operands.begin(), operands.end());
  return gathered;
}

void UseOptionsOf(const CommandWords& gathered) { optionsLeft = gathered.optionCount; }

bool TakeOption(std::vector<std::string>& operands, std::string_view option) {
  const auto optionsEnd = operands.begin() + static_cast<std::ptrdiff_t>(std::min(optionsLeft, operands.size()));
  const auto kept = std::remove(operands.begin(), optionsEnd, option);
  const auto taken = static_cast<std::size_t>(optionsEnd - kept);
  operands.erase(kept, optionsEnd);
  optionsLeft -= std::min(taken, optionsLeft);
  return taken > 0;
}

}  // namespace shell
