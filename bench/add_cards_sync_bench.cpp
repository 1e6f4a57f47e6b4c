// SPDX-License-Identifier: MIT
// AddCards on the screenless machine, pacing off, with every card a first copy
// (one set to complete), so every card is written. Three ways over the same
// fixed-seed order of cards, in the same run and on the same file:
//   - each card a burst of its own: AddCards waits for each, so each costs a
//     sync before the wait for the next;
//   - all cards in one burst (typed ahead, a pasted list): the same writes
//     and one sync when AddCards ends;
//   - the limit: a bare pwrite of 2 bytes and an fdatasync per card.
// The file lives under the system's temporary directory; where that is a
// tmpfs the syncs cost nothing and the figures say little.
#include "add_cards_sync_bench.h"

#include "add_cards_runs.h"

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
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

constexpr int kCards = 2000;
constexpr int kRuns = 5;

std::vector<int32_t> CardOrder() {
  std::vector<int32_t> cards(kCards);
  std::iota(cards.begin(), cards.end(), 1);
  std::mt19937 random(1986);
  for (std::size_t i = cards.size() - 1; i > 0; --i) std::swap(cards[i], cards[random() % (i + 1)]);
  return cards;
}

std::vector<keyboard::PcKey> LineKeys(const std::string& line) {
  std::vector<keyboard::PcKey> keys;
  for (const char ch : line) keys.push_back(keyboard::Plain(static_cast<uint8_t>(ch)));
  keys.push_back(keyboard::Plain(13));
  return keys;
}

struct Timed {
  double seconds = 0;
  long syncs = 0;
};

// AddCards over the cards, each card its own burst or all in one; false when
// it did not file every card.
bool TimeAddCards(const std::vector<int32_t>& cards, bool typedAhead, Timed& timed) {
  OpenFreshSet(kCards, 1);
  std::vector<keyboard::PcKey> all;
  for (const int32_t card : cards) {
    const std::vector<keyboard::PcKey> line = LineKeys(std::to_string(card));
    if (typedAhead) {
      all.insert(all.end(), line.begin(), line.end());
    } else {
      screenless::Type(line);
    }
  }
  const std::vector<keyboard::PcKey> leave = LineKeys("X");
  if (typedAhead) {
    all.insert(all.end(), leave.begin(), leave.end());
    screenless::Type(all);
  } else {
    screenless::Type(leave);
  }
  if (!RunAddCardsTimed(timed.seconds, timed.syncs)) return false;
  CloseSetFile();
  long filed = 0;
  for (const int16_t count : ReadSetFile("NAME.SET")) filed += count;
  if (filed != kCards) {
    std::printf("AddCards filed %ld of %d cards\n", filed, kCards);
    return false;
  }
  return true;
}

// The limit: per card, the 2-byte write of its record and a sync.
bool TimeBareSyncedWrites(const std::vector<int32_t>& cards, double& seconds) {
  const int fd = open("NAME.SET", O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const char one[2] = {1, 0};
  bool ok = true;
  const auto start = bench::Clock::now();
  for (const int32_t card : cards) {
    ok = ok && pwrite(fd, one, 2, static_cast<off_t>(card) * 2) == 2 && fdatasync(fd) == 0;
  }
  seconds = bench::SecondsSince(start);
  close(fd);
  return ok;
}

// What kind of file system the directory is on, by the magic number statfs gives.
std::string FileSystemOf(const std::string& path) {
  struct statfs fs {};
  if (statfs(path.c_str(), &fs) != 0) return "unknown";
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:
      return "ext2/3/4";
    case 0x01021994:
      return "tmpfs";
    case 0x58465342:
      return "xfs";
    case 0x9123683E:
      return "btrfs";
    default: {
      char hex[32];
      std::snprintf(hex, sizeof hex, "magic 0x%lx", static_cast<unsigned long>(fs.f_type));
      return hex;
    }
  }
}

double PerCardUs(double seconds) { return seconds * 1e6 / kCards; }

void PrintCost(const char* label, const std::vector<double>& seconds) {
  std::printf("  %-52s median %8.2f us/card   (min %8.2f us/card)\n", label, PerCardUs(bench::Median(seconds)),
              PerCardUs(bench::Min(seconds)));
}

void PrintRatio(const char* label, const std::vector<double>& ratios) {
  std::printf("  %-52s median %8.3f   (min %.3f, max %.3f)\n", label, bench::Median(ratios), bench::Min(ratios),
              *std::max_element(ratios.begin(), ratios.end()));
}

}  // namespace

bool AddCardsSyncBench() {
  TempDir dir;
  const std::vector<int32_t> cards = CardOrder();
  std::vector<double> waited, typedAhead, bare, waitedOverBare, waitedOverAhead;
  long waitedSyncs = -1, aheadSyncs = -1;
  bool sameSyncs = true;
  for (int run = 0; run < kRuns; ++run) {
    Timed each, burst;
    double bareSeconds = 0;
    if (!TimeAddCards(cards, false, each) || !TimeAddCards(cards, true, burst)) return false;
    if (!TimeBareSyncedWrites(cards, bareSeconds)) {
      std::printf("the bare pwrite + fdatasync failed\n");
      return false;
    }
    if (run > 0) sameSyncs = sameSyncs && each.syncs == waitedSyncs && burst.syncs == aheadSyncs;
    waitedSyncs = each.syncs;
    aheadSyncs = burst.syncs;
    waited.push_back(each.seconds);
    typedAhead.push_back(burst.seconds);
    bare.push_back(bareSeconds);
    waitedOverBare.push_back(each.seconds / bareSeconds);
    waitedOverAhead.push_back(each.seconds / burst.seconds);
  }
  std::printf("AddCards with a sync at each wait for a key: %d cards, every one filed, pacing off, %d runs\n", kCards,
              kRuns);
  std::printf("  in %s (%s)\n", dir.Path().c_str(), FileSystemOf(dir.Path()).c_str());
  std::printf("  syncs: %ld with each card waited for, %ld typed ahead (%s)\n", waitedSyncs, aheadSyncs,
              sameSyncs ? "every run" : "last run; runs differ");
  PrintCost("AddCards, each card waited for (a sync per card)", waited);
  PrintCost("AddCards, all cards typed ahead (one sync)", typedAhead);
  PrintCost("limit: bare pwrite + fdatasync per card", bare);
  PrintRatio("ratio waited-for AddCards / bare pwrite+fdatasync", waitedOverBare);
  PrintRatio("ratio waited-for / typed-ahead AddCards", waitedOverAhead);
  return sameSyncs;
}
