// SPDX-License-Identifier: MIT
// PrintInventory of the largest set a 16-bit card number allows, for the most
// sets two digits allow, printed to a file: one read of the counts per page.
// Counts spread evenly over 0..99, so page k lists about (100 - k)% of the
// cards. Beside it, in the same run and on the same file, the limit: one read
// of the file per page and the same bytes written, nothing else.
#include "inventory_bench.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/system_state.h"
#include "bench_support.h"
#include "platform/services/services.h"
#include "platform/pc/keyboard.h"
#include "platform/printer/printer.h"
#include "platform/program.h"
#include "platform/files/record_files.h"
#include "reports/print_inventory.h"
#include "setfiles/open_set.h"
#include "temp_dir.h"

namespace {

constexpr int kCards = 32767;
constexpr int kSets = 99;
constexpr int kRuns = 3;

std::vector<int16_t> Records() {
  std::mt19937 random(1987);
  std::vector<int16_t> records(kCards + 1, 0);
  for (int card = 1; card <= kCards; ++card) records[card] = static_cast<int16_t>(random() % 100);
  return records;
}

struct Run {
  double reportSeconds = 0;
  double bareSeconds = 0;
  double recordSeconds = 0;
  std::uintmax_t bytes = 0;
};

bool PrintReport(const std::string& destination, Run& run) {
  std::filesystem::remove(destination);  // the printer appends
  services::StartScreenless();
  ResetSystemState();
  OpenSet.SetFileName = "NAME.SET";
  LoadSet();
  printer::Open(destination);
  screenless::TypeEach({keyboard::Plain(13)});
  const auto start = bench::Clock::now();
  try {
    PrintInventory();
    printer::Close();
  } catch (const screenless::KeysExhausted&) {
    std::printf("PrintInventory waited for a key the script does not have\n");
    return false;
  } catch (const program::ProgramEnd& end) {
    std::printf("PrintInventory ended the program: %s\n", end.message.c_str());
    return false;
  }
  run.reportSeconds = bench::SecondsSince(start);
  run.bytes = std::filesystem::file_size(destination);
  return true;
}

// The limit: per page, one read of the whole set file and the page's own
// bytes written out (the report's bytes, cut at its form feeds), in the 64 KiB
// pieces the printer hands over; the sum keeps the reads observed.
double ReadOncePerPageAndWrite(const std::string& report, const std::string& destination, long& sum) {
  std::vector<std::string_view> pages;
  for (std::size_t at = 0; at < report.size();) {
    const std::size_t end = std::min(report.find('\f', at), report.size() - 1) + 1;
    pages.push_back(std::string_view(report).substr(at, end - at));
    at = end;
  }
  std::filesystem::remove(destination);
  const auto start = bench::Clock::now();
  const int out = open(destination.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  std::vector<int16_t> counts(static_cast<std::size_t>(OpenSet.TotalCards));
  for (const std::string_view page : pages) {
    dosfile::ReadRecords(OpenSet.SetFile, 1, counts);
    sum += counts[counts.size() / 2];
    for (std::size_t at = 0; at < page.size(); at += 65536) {
      const std::size_t n = std::min<std::size_t>(65536, page.size() - at);
      if (write(out, page.data() + at, n) != static_cast<ssize_t>(n)) return -1;
    }
  }
  close(out);
  return bench::SecondsSince(start);
}

// For scale: one positioned read per card per page, as the report did before.
double RecordByRecord(long& sum) {
  const auto start = bench::Clock::now();
  for (int set = 1; set <= kSets; ++set)
    for (int32_t card = 1; card <= OpenSet.TotalCards; ++card) {
      dosfile::Seek(OpenSet.SetFile, card);
      sum += dosfile::ReadRecord(OpenSet.SetFile);
    }
  return bench::SecondsSince(start);
}

}  // namespace

bool InventoryBench() {
  TempDir dir;
  const std::vector<int16_t> records = Records();
  WriteSetFile("NAME.SET", records);
  WriteBytes("NAME.INF", "name\r\n99\r\n");
  long entries = 0;  // a card with count c is on pages 1..c
  for (int card = 1; card <= kCards; ++card) entries += records[card];
  const std::string destination = (dir.Path() / "report.prn").string();

  std::vector<Run> runs;
  long sum = 0;
  for (int i = 0; i < kRuns; ++i) {
    Run run;
    if (!PrintReport(destination, run)) return false;
    const std::string report = ReadBytes(destination);
    run.bareSeconds = ReadOncePerPageAndWrite(report, destination + ".limit", sum);
    if (run.bareSeconds < 0) return false;
    run.recordSeconds = RecordByRecord(sum);
    CloseSetFile();
    runs.push_back(run);
  }

  std::vector<double> reportTimes, bareTimes, recordTimes, ratios;
  for (const Run& run : runs) {
    reportTimes.push_back(run.reportSeconds);
    bareTimes.push_back(run.bareSeconds);
    recordTimes.push_back(run.recordSeconds);
    ratios.push_back(run.reportSeconds / run.bareSeconds);
  }
  const bool same =
      std::all_of(runs.begin(), runs.end(), [&](const Run& r) { return r.bytes == runs.front().bytes; });
  const long reads = static_cast<long>(kSets) * kCards;
  std::printf("PrintInventory: %d-card set for %d sets to a file (%ld record reads), %d runs\n", kCards, kSets, reads,
              kRuns);
  std::printf("  report bytes written %ju (every run the same: %s), grid entries %ld, sum of bare reads %ld\n",
              runs.front().bytes, same ? "yes" : "no", entries, sum);
  std::printf("  %-38s median %.3f s, min %.3f s  (%.0f reads/s)\n", "PrintInventory + printer::Close",
              bench::Median(reportTimes), bench::Min(reportTimes), reads / bench::Median(reportTimes));
  std::printf("  %-38s median %.3f s, min %.3f s\n", "limit: a read per page + the same bytes",
              bench::Median(bareTimes), bench::Min(bareTimes));
  std::printf("  %-38s median %.3f s, min %.3f s  (for scale)\n", "a Seek+ReadRecord per card per page",
              bench::Median(recordTimes), bench::Min(recordTimes));
  std::printf("  ratio report time / limit time: median %.3f, min %.3f, max %.3f\n", bench::Median(ratios),
              bench::Min(ratios), *std::max_element(ratios.begin(), ratios.end()));
  return same;
}
