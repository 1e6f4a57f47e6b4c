// SPDX-License-Identifier: MIT
// The long options of the shell commands (--json, --dry-run, --replace):
// taken wherever they stand among the operands, before the operands are
// read; the command line has been checked for options no command takes. A
// card number never starts with "--", so no number is taken for one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Removes every `option` from operands; whether there was one.
bool TakeOption(std::vector<std::string>& operands, std::string_view option);

}  // namespace shell
