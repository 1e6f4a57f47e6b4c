// SPDX-License-Identifier: MIT
// AddCards on the screenless machine, pacing off: a fixed-seed stream of card
// numbers over a small set, each typed key by key and ended with Enter. Most
// numbers are discarded once a card is in every set, so the stream is mostly
// reads. Each filed card is synced before the wait for the next key (the
// add-cards-sync section measures that cost). Beside it, in the same run and
// on the same file, the limit: the same record I/O with nothing else, a read
// per number and, for a filed card, its write and its sync; and for scale a
// loop that reads and writes (unsynced) every number.
#include "add_cards_bench.h"

#include "add_cards_runs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/shell/system_state.h"
#include "bench_support.h"
#include "cards/add_cards.h"
#include "platform/terminal/screenless.h"
#include "platform/pc/keyboard.h"
#include "platform/program.h"
#include "platform/files/record_files.h"
#include "setfiles/open_set.h"
#include "temp_dir.h"

namespace {

constexpr int kCards = 1000;
constexpr int kNumbers = 100000;
constexpr int kRuns = 5;

std::vector<int32_t> NumberStream() {
  std::mt19937 random(1986);  // mt19937's output is fixed by the standard, so the stream is too
  std::vector<int32_t> numbers(kNumbers);
  for (int32_t& n : numbers) n = static_cast<int32_t>(1 + random() % kCards);
  return numbers;
}

void QueueNumbers(const std::vector<int32_t>& numbers) {
  std::vector<keyboard::PcKey> keys;
  for (const int32_t n : numbers) {
    for (const char ch : std::to_string(n)) keys.push_back(keyboard::Plain(static_cast<uint8_t>(ch)));
    keys.push_back(keyboard::Plain(13));
  }
  keys.push_back(keyboard::Plain('X'));
  keys.push_back(keyboard::Plain(13));
  screenless::TypeEach(keys);
}

struct Run {
  double addSeconds = 0;
  double bareSeconds = 0;
  double filedIoSeconds = 0;
  long filed = 0;
  long rejected = 0;
  long syncs = 0;
  long scriptKb = 0;
};

bool RunAddCards(Run& run) {
  if (!RunAddCardsTimed(run.addSeconds, run.syncs)) return false;
  if (screenless::KeysLeft() != 0) {
    std::printf("AddCards left %zu keys of the script\n", screenless::KeysLeft());
    return false;
  }
  for (const int16_t count : ReadSetFile("NAME.SET")) run.filed += count;
  run.rejected = screenless::Bells();
  return true;
}

// The limit: per number, Seek + ReadRecord + Seek + WriteRecord of the value
// read, so the file keeps its counts; one Flush at the end, as AddCards does.
double BareReadWrite(const std::vector<int32_t>& numbers) {
  const auto start = bench::Clock::now();
  for (const int32_t n : numbers) {
    dosfile::Seek(OpenSet.SetFile, n);
    const int16_t value = dosfile::ReadRecord(OpenSet.SetFile);
    dosfile::Seek(OpenSet.SetFile, n);
    dosfile::WriteRecord(OpenSet.SetFile, value);
  }
  dosfile::Flush(OpenSet.SetFile);
  return bench::SecondsSince(start);
}

// The record I/O AddCards itself does: a read per number, a write only for
// the first copies of a card that a set still lacks, and its sync, which
// AddCards makes before it waits for the next key.
double FiledIo(const std::vector<int32_t>& numbers, int sets) {
  std::vector<int> seen(kCards + 1, 0);
  const auto start = bench::Clock::now();
  for (const int32_t n : numbers) {
    dosfile::Seek(OpenSet.SetFile, n);
    const int16_t value = dosfile::ReadRecord(OpenSet.SetFile);
    if (seen[n]++ < sets) {
      dosfile::Seek(OpenSet.SetFile, n);
      dosfile::WriteRecord(OpenSet.SetFile, value);
      dosfile::Flush(OpenSet.SetFile);
    }
  }
  return bench::SecondsSince(start);
}

void PrintRate(const char* label, const std::vector<double>& seconds) {
  std::printf("  %-50s median %9.0f /s   (time median %.3f s, min %.3f s)\n", label,
              kNumbers / bench::Median(seconds), bench::Median(seconds), bench::Min(seconds));
}

}  // namespace

bool AddCardsBench() {
  TempDir dir;
  const std::vector<int32_t> numbers = NumberStream();
  std::vector<Run> runs;
  for (int i = 0; i < kRuns; ++i) {
    Run run;
    OpenFreshSet(kCards, 3);
    const long before = bench::CurrentRssKb();
    QueueNumbers(numbers);
    run.scriptKb = bench::CurrentRssKb() - before;
    if (!RunAddCards(run)) return false;
    run.bareSeconds = BareReadWrite(numbers);
    run.filedIoSeconds = FiledIo(numbers, OpenSet.SetsToComplete);
    CloseSetFile();
    runs.push_back(run);
  }

  std::vector<double> addTimes, bareTimes, filedIoTimes, ratios;
  for (const Run& run : runs) {
    addTimes.push_back(run.addSeconds);
    bareTimes.push_back(run.bareSeconds);
    filedIoTimes.push_back(run.filedIoSeconds);
    ratios.push_back(run.addSeconds / run.filedIoSeconds);
  }
  const Run& first = runs.front();
  const bool same = std::all_of(runs.begin(), runs.end(), [&](const Run& r) {
    return r.filed == first.filed && r.rejected == first.rejected && r.syncs == first.syncs;
  });
  std::printf("AddCards: %d numbers (fixed seed) over a %d-card set for 3 sets, pacing off, %d runs\n", kNumbers,
              kCards, kRuns);
  std::printf("  cards filed %ld, discarded %ld, numbers refused %ld, syncs %ld (%s)\n", first.filed,
              kNumbers - first.filed - first.rejected, first.rejected, first.syncs,
              same ? "every run" : "run 1; runs differ");
  PrintRate("AddCards, typed key by key", addTimes);
  PrintRate("limit: its I/O alone (read; write+sync if filed)", filedIoTimes);
  PrintRate("for scale: Seek+Read+Seek+Write every number", bareTimes);
  std::printf("  ratio AddCards time / limit time: median %.3f, min %.3f, max %.3f\n",
              bench::Median(ratios), bench::Min(ratios), *std::max_element(ratios.begin(), ratios.end()));
  std::printf("  the queued key script took about %ld kB of resident memory\n", first.scriptKb);
  return same;
}
