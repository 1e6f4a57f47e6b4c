// SPDX-License-Identifier: MIT
// The options of the shell commands (--json, --dry-run, --replace, --help):
// taken wherever they stand among the operands up to a "--", which ends them
// as in every GNU tool; every word after it is an operand, whatever it looks
// like (`cardolog add -- --ODD 5`). A card number never starts with "--", so
// no number is taken for an option.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The command's words with its options ("-h" and words of "--" and a name)
// first, in their order, then its operands, the "--" that ended the options
// taken away; the first `optionCount` words are the options, and TakeOption
// looks at those only.
struct CommandWords {
  std::vector<std::string> words;
  std::size_t optionCount = 0;
};
// An option with a value (named in valueOptions, "--have= --other= ") takes
// the word after it as its value: "--have FILE" is gathered as the one
// option word "--have=FILE", as if so written.
CommandWords GatherOptions(const std::vector<std::string>& words, std::string_view valueOptions = "");
// The words gathered last are those the command's TakeOption looks in.
void UseOptionsOf(const CommandWords& gathered);

// Removes every `option` among the options in front of operands; whether
// there was one.
bool TakeOption(std::vector<std::string>& operands, std::string_view option);
// TakeOption for an option with a value: the value of the last "OPTION=VALUE"
// among the options into value, every one of them removed; whether there was one.
bool TakeOptionValue(std::vector<std::string>& operands, std::string_view option, std::string& value);

}  // namespace shell
