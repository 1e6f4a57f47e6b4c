// SPDX-License-Identifier: MIT
// The limit is cardolog_bare_collection again: libc alone, reading each file
// once (and, for import, parsing the list and writing the new set file
// beside the old, synced, renamed, the directory synced) and writing the
// same bytes on standard output, which the bench checks.
#include "trade_bench.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "process_runs.h"

namespace {

constexpr int kCards = 32767;
constexpr int kSets = 99;

void WriteRecordsAt(const std::string& path, const std::vector<int16_t>& records) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(records.data()), static_cast<std::streamsize>(records.size() * 2));
}

// BIG: the largest set, for 99 sets, random counts up to 110 (some beyond
// the sets) and a discard or two on one card in three.
bool WriteBigSet(const std::string& dir, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<int16_t> counts(kCards + 1, 0), discards(kCards + 1, 0);
  for (int card = 1; card <= kCards; ++card) {
    counts[static_cast<std::size_t>(card)] = static_cast<int16_t>(random() % 111);
    discards[static_cast<std::size_t>(card)] = static_cast<int16_t>(random() % 3 == 0 ? 1 + random() % 2 : 0);
  }
  WriteRecordsAt(dir + "/BIG.SET", counts);
  WriteRecordsAt(dir + "/BIG.SPR", discards);
  std::ofstream(dir + "/BIG.INF", std::ios::binary) << "Big\r\n" << kSets << "\r\n";
  return true;
}

bool MakeDir(const bench::WorkDir& work, std::string& dir) {
  dir = work.path + "/sets";
  return !work.path.empty() && mkdir(dir.c_str(), 0755) == 0;
}

}  // namespace

bool MatchBench() {
  bench::WorkDir work;
  std::string dir;
  if (!MakeDir(work, dir) || !WriteBigSet(dir, 1989)) return false;
  // The want list: the missing lines of another collector's set of the same
  // cards, for 10 sets, written by cardolog itself.
  const std::string other = work.path + "/other";
  if (mkdir(other.c_str(), 0755) != 0) return false;
  std::mt19937 random(1990);
  std::vector<int16_t> counts(kCards + 1, 0);
  for (int card = 1; card <= kCards; ++card) counts[static_cast<std::size_t>(card)] = static_cast<int16_t>(random() % 12);
  WriteRecordsAt(other + "/OTHER.SET", counts);
  std::ofstream(other + "/OTHER.INF", std::ios::binary) << "Other\r\n10\r\n";
  if (bench::TimeProcess({CARDOLOG_BINARY, "missing", "OTHER"}, other, dir + "/../wants.txt") < 0) return false;
  std::printf("want list: %zu bytes\n", bench::Bytes(dir + "/../wants.txt").size());
  bench::Medians match;
  const bool same = bench::Compare("match of the want lines of 10 sets against the same set's spares",
                                   {CARDOLOG_BINARY, "match", "BIG", "../wants.txt"},
                                   {CARDOLOG_BARE_COLLECTION, "match", "BIG.SET", "../wants.txt"}, dir, 1.5, match);
  bench::StartUp(CARDOLOG_BARE_COLLECTION, dir, {{"match", match}});
  return same;
}

bool ImportBench() {
  bench::WorkDir work;
  std::string dir;
  if (!MakeDir(work, dir) || !WriteBigSet(dir, 1992)) return false;
  const std::string before = bench::Bytes(dir + "/BIG.SET");
  std::mt19937 random(1993);
  std::string list;
  for (int card = 1; card <= kCards; ++card)
    list += std::to_string(card) + "," + std::to_string(random() % 111) + "\n";
  std::ofstream(dir + "/../list.txt", std::ios::binary) << list;
  std::printf("list: %zu bytes\n", list.size());
  bench::Medians import;
  // Every run starts from the same set, written back outside its time.
  const bool same = bench::Compare(
      "import of a 32767-card CARD,COUNT list into a 32767-card set (written anew, synced, renamed)",
      {CARDOLOG_BINARY, "import", "BIG", "../list.txt"}, {CARDOLOG_BARE_COLLECTION, "import", "BIG.SET", "../list.txt"},
      dir, 2.0, import, [&] { std::ofstream(dir + "/BIG.SET", std::ios::binary) << before; });
  bench::StartUp(CARDOLOG_BARE_COLLECTION, dir, {{"import", import}});
  return same;
}
