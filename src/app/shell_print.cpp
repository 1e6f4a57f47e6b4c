// SPDX-License-Identifier: MIT
// `cardolog print inventory|missing SET`: the report's pages, through the
// printer channel pointed at standard output.
#include <unistd.h>

#include <string>
#include <vector>

#include "app/shell_contract.h"
#include "platform/printer/printer.h"
#include "reports/report_page.h"

namespace shell {
namespace {

int Print(const std::vector<std::string>& operands) {
  if (operands.size() != 2 || (operands[0] != "inventory" && operands[0] != "missing"))
    return Usage("print takes inventory or missing, and a set");
  if (!OpenTheSet(operands[1])) return kOpenElsewhere;
  printer::OpenDescriptor(STDOUT_FILENO, "standard output");
  PrintReportPages(operands[0] == "inventory" ? ReportKind::Inventory : ReportKind::Missing);
  printer::Close();
  return kDone;
}

}  // namespace

const Command kPrintCommand = {
    "print", "inventory|missing SET", "the report's pages to standard output",
    "Writes the pages the Printer menu prints for the set, byte for byte.\n", Print};

}  // namespace shell
