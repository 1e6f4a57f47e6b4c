// SPDX-License-Identifier: MIT
#include "app/shell_options.h"

#include <algorithm>

namespace shell {

bool TakeOption(std::vector<std::string>& operands, std::string_view option) {
  const auto end = std::remove(operands.begin(), operands.end(), option);
  const bool found = end != operands.end();
  operands.erase(end, operands.end());
  return found;
}

std::string UnknownOption(const std::vector<std::string>& operands) {
  for (const std::string& operand : operands)
    if (operand.size() > 2 && operand.starts_with("--")) return operand;
  return {};
}

}  // namespace shell
