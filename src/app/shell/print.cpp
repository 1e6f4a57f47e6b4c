// SPDX-License-Identifier: MIT
// `cardolog print inventory|missing SET`: the report's pages, through the
// printer channel pointed at standard output.
#include <string>
#include <vector>

#include "app/shell/contract.h"
#include "platform/printer/printer.h"
#include "reports/report_page.h"

namespace shell {
namespace {

// Turns away anything but two operands with a known report word before the set is opened. It then
// opens the set for reading, points the printer channel at standard output and sends the report's
// pages through it, so the sink must be opened before the pages and closed after them.
int Print(const std::vector<std::string>& operands) {
  if (operands.size() != 2 || (operands[0] != "inventory" && operands[0] != "missing"))
    return Usage("print takes inventory or missing, and a set");
  OpenTheSet(operands[1], Access::Read);
  printer::OpenSink(OutPrinterBytes, "standard output");
  // Only two words pass the check above, so a word that is not inventory is missing.
  PrintReportPages(operands[0] == "inventory" ? ReportKind::Inventory : ReportKind::Missing);
  printer::Close();
  return kDone;
}

}  // namespace

const Command kPrintCommand = {
    "print", "inventory|missing SET", "the report's pages to standard output",
    "Writes the pages the Printer menu prints for the set, byte for byte, to a\n"
    "file or a pipe; to a terminal as text, form feeds as empty lines. It reads\n"
    "the set without its lock, beside a CARDOLOG that has it open.\n",
    "", Print};

}  // namespace shell
