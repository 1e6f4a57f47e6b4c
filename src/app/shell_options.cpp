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

}  // namespace shell
