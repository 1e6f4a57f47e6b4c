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

#include "app/text_limits.h"
#include "app/version.h"
#include "platform/console.h"
#include "platform/interruptible.h"
#include "platform/printer.h"
#include "setfiles/open_set.h"

namespace {

constexpr std::size_t kMaxLine = 255;
constexpr int kEntriesPerLine = 5;
constexpr std::size_t kEntryWidth = 17;
const char* const kLineEnd = "\r\n";
// Every set a 16-bit card number allows fits one read.
constexpr int32_t kCountsPerRead = 32768;
constexpr std::size_t kGridPiece = 65536;
// A look for end signals and the terminal this often: a few microseconds.
constexpr std::size_t kCardsPerStep = 1024;

void PrintLine(std::string_view text) {
  printer::Write(Cut(text, kMaxLine));
  printer::Write(kLineEnd);
}

}  // namespace

bool ListsCard(ReportKind kind, int16_t count, int32_t set) {
  return kind == ReportKind::Inventory ? count >= set : count < set;
}

std::string GridEntry(int32_t card) {
  std::string entry = Decimal(card);
  entry.append(entry.size() < kEntryWidth ? kEntryWidth - entry.size() : 1, ' ');
  return entry;
}

void PrintReportPage(ReportKind kind, int32_t set) {
  PrintLine("");
  PrintLine(std::string("CARDOLOG v") + kVersion);
  PrintLine(kind == ReportKind::Inventory ? "Report : Listing of all cards in set(s)."
                                          : "Report : Listing of all cards missing in all sets.");
  PrintLine("Set Name:  " + FullName + " (" + SetFileName + ")");
  PrintLine("Makes " + SetsToCompleteText + " sets.");
  PrintLine("");
  PrintLine("Report for set #" + Decimal(set) + " of " + SetsToCompleteText);
  PrintLine("");
  int entries = 0;
  // The grid goes out in pieces of the printer's own size, built here in a
  // buffer of its own: no string per entry.
  std::string grid(kGridPiece + kEntryWidth + 16, ' ');
  char* const begin = grid.data();
  char* out = begin;
  const auto handOver = [&] {
    printer::Write(std::string_view(begin, static_cast<std::size_t>(out - begin)));
    out = begin;
  };
  // The page's counts in one read (in pieces only for a file far larger than
  // any set), dropped with the page.
  std::vector<int16_t> counts;
  for (int32_t start = 1; start <= TotalCards; start += kCountsPerRead) {
    counts.resize(static_cast<std::size_t>(std::min<int32_t>(kCountsPerRead, TotalCards - start + 1)));
    ReadCardCounts(start, counts);
    for (std::size_t i = 0; i < counts.size(); ++i) {
      const int32_t card = start + static_cast<int32_t>(i);
      if (i % kCardsPerStep == 0) interruptible::Step();
      if (entries == kEntriesPerLine) {
        *out++ = '\r';
        *out++ = '\n';
        entries = 0;
      }
      if (ListsCard(kind, counts[i], set)) {
        // The number, then spaces to the entry's width (at least one).
        char* const entry = out;
        out = std::to_chars(entry, entry + 16, card).ptr;
        const auto length = static_cast<std::size_t>(out - entry);
        const std::size_t pad = length < kEntryWidth ? kEntryWidth - length : 1;
        std::memset(out, ' ', pad);
        out += pad;
        ++entries;
      }
      if (static_cast<std::size_t>(out - begin) >= kGridPiece) handOver();
    }
    if (!counts.empty()) CardCount = counts.back();
  }
  handOver();
  printer::Write("\r\n\f");
}

void PrintReportPages(ReportKind kind) {
  for (int32_t set = 1; set <= SetsToComplete; ++set) {
    console::WriteLine("  Printing for Set #" + Decimal(set));
    PrintReportPage(kind, set);
  }
  // One report is one job; a spooler that fails it fails while the report's window is shown.
  printer::EndReport();
}
