// SPDX-License-Identifier: MIT
// The line end of a full grid line is written when the next card is
// examined, listed or not, so a grid whose last line is full and followed by
// unlisted cards ends with an empty line before the form feed.
#include "reports/report_page.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "system/text_limits.h"
#include "system/version.h"
#include "platform/pc/console.h"
#include "platform/interruptible.h"
#include "platform/printer/printer.h"
#include "setfiles/open_set.h"

namespace {

constexpr std::size_t kMaxLine = 255;
constexpr int kEntriesPerLine = 5;
const char* const kLineEnd = "\r\n";
constexpr std::size_t kGridPiece = 65536;
// A look for end signals and the terminal this often: a few microseconds.
constexpr int32_t kCardsPerStep = 1024;

void PrintLine(std::string_view text) {
  printer::Write(Cut(text, kMaxLine));
  printer::Write(kLineEnd);
}

}  // namespace

char* PutGridEntry(char* out, int32_t card) {
  char* const entry = out;
  out = std::to_chars(entry, entry + kGridEntryWidth, card).ptr;
  const auto length = static_cast<std::size_t>(out - entry);
  std::memset(out, ' ', kGridEntryWidth - length);
  return entry + kGridEntryWidth;
}

std::string GridEntry(int32_t card) {
  char entry[kGridEntryWidth];
  return std::string(entry, PutGridEntry(entry, card));
}

void PrintReportPage(ReportKind kind, int32_t set) {
  PrintLine("");
  PrintLine(std::string("CARDOLOG v") + kVersion);
  PrintLine(kind == ReportKind::Inventory ? "Report : Listing of all cards in set(s)."
                                          : "Report : Listing of all cards missing in all sets.");
  PrintLine("Set Name:  " + OpenSet.FullName + " (" + OpenSet.SetFileName + ")");
  PrintLine("Makes " + OpenSet.SetsToCompleteText + " sets.");
  PrintLine("");
  PrintLine("Report for set #" + Decimal(set) + " of " + OpenSet.SetsToCompleteText);
  PrintLine("");
  int entries = 0;
  // The grid goes out in pieces of the printer's own size, built here in a
  // buffer of its own: no string per entry.
  std::string grid(kGridPiece + kGridEntryWidth + 2, ' ');
  char* const begin = grid.data();
  char* out = begin;
  const auto handOver = [&] {
    printer::Write(std::string_view(begin, static_cast<std::size_t>(out - begin)));
    out = begin;
  };
  // The page's counts come in one read and go with the page.
  ForEachCardCount([&](int32_t card, int16_t count) {
    if (card % kCardsPerStep == 0) interruptible::Step();
    OpenSet.CardCount = count;
    if (entries == kEntriesPerLine) {
      *out++ = '\r';
      *out++ = '\n';
      entries = 0;
    }
    if (ListsCard(kind, count, set)) {
      out = PutGridEntry(out, card);
      ++entries;
    }
    if (static_cast<std::size_t>(out - begin) >= kGridPiece) handOver();
  });
  handOver();
  printer::Write("\r\n\f");
}

void PrintReportPages(ReportKind kind) {
  for (int32_t set = 1; set <= OpenSet.SetsToComplete; ++set) {
    console::WriteLine("  Printing for Set #" + Decimal(set));
    PrintReportPage(kind, set);
  }
  // One report is one job; a spooler that fails it fails while the report's window is shown.
  printer::EndReport();
}
