// SPDX-License-Identifier: MIT
// The long options of the shell commands (--json, --dry-run, --replace):
// taken wherever they stand among the operands, before the operands are
// read. A card number never starts with "--", so no number is taken for one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Removes every `option` from operands; whether there was one.
bool TakeOption(std::vector<std::string>& operands, std::string_view option);
// The first operand left that looks like an option ("--" and more), or empty.
std::string UnknownOption(const std::vector<std::string>& operands);

}  // namespace shell
