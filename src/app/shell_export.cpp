// SPDX-License-Identifier: MIT
// `cardolog export SET`: the card list "Export Card List" writes, to
// standard output.
#include <string>
#include <string_view>
#include <vector>

#include "app/shell_contract.h"
#include "reports/export_card_list.h"

namespace shell {
namespace {

int Export(const std::vector<std::string>& operands) {
  if (operands.size() != 1) return Usage("export takes one set");
  if (!OpenTheSet(operands[0])) return kOpenElsewhere;
  WriteCardList([](std::string_view text) { Out(std::string(text) + "\r\n"); }, [](int32_t) {});
  return kDone;
}

}  // namespace

const Command kExportCommand = {
    "export", "SET", "the card list to standard output",
    "Writes the card list \"Export Card List\" writes to NAME.TXT, byte for byte.\n", Export};

}  // namespace shell
