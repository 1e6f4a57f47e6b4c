// SPDX-License-Identifier: MIT
// `cardolog export SET`: the card list "Export Card List" writes, to
// standard output.
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/contract.h"
#include "reports/export_card_list.h"

namespace shell {
namespace {

int Export(const std::vector<std::string>& operands) {
  if (operands.size() != 1) return Usage("export takes one set");
  OpenTheSet(operands[0], Access::Read);
  std::string line;
  WriteCardList(
      [&line](std::string_view text) {
        line.assign(text).append("\r\n");
        OutPrinterBytes(line);
      },
      [](int32_t) {});
  return kDone;
}

}  // namespace

const Command kExportCommand = {
    "export", "SET", "the card list to standard output",
    "Writes the card list \"Export Card List\" writes to NAME.TXT, byte for byte,\n"
    "to a file or a pipe; to a terminal as text. It reads the set without its\n"
    "lock, beside a CARDOLOG that has it open.\n",
    "", Export};

}  // namespace shell
