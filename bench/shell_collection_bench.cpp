// SPDX-License-Identifier: MIT
// Each figure is the median wall time of whole processes (fork to wait),
// standard output into a file, the files in the page cache after a first
// run. The limit is cardolog_bare_collection: libc alone, reading each file once and
// writing the same bytes, which the bench checks. Beside both, each
// program's bare start (--version), so that what the start costs and what
// the work costs can be told apart.
#include "shell_collection_bench.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "process_runs.h"

using bench::Compare;
using bench::Medians;

namespace {

void WriteSet(const std::string& path, const std::vector<int16_t>& records, const std::string& info) {
  std::ofstream(path + ".SET", std::ios::binary)
      .write(reinterpret_cast<const char*>(records.data()), static_cast<std::streamsize>(records.size() * 2));
  std::ofstream(path + ".INF", std::ios::binary) << info;
}

// 1000 sets of 792 cards for 3 sets, random counts 0 to 3, in dir.
void WriteThousandSets(const std::string& dir, unsigned seed) {
  std::mt19937 random(seed);
  for (int set = 0; set < 1000; ++set) {
    std::vector<int16_t> records(793, 0);
    for (std::size_t card = 1; card < records.size(); ++card) records[card] = static_cast<int16_t>(random() % 4);
    char name[32];
    std::snprintf(name, sizeof name, "/SET%04d", set);
    WriteSet(dir + name, records, "Topps " + std::to_string(1950 + set % 70) + "\r\n3\r\n");
  }
}

}  // namespace

bool StatusDirectoryBench() {
  bench::WorkDir work;
  const std::string dir = work.path + "/sets";
  if (work.path.empty() || mkdir(dir.c_str(), 0755) != 0) return false;
  WriteThousandSets(dir, 1986);
  Medians status;
  const bool same = Compare("status of a directory of 1000 sets of 792 cards for 3 sets", {CARDOLOG_BINARY, "status"},
                            {CARDOLOG_BARE_COLLECTION, "status"}, dir, 1.3, status);
  bench::StartUp(CARDOLOG_BARE_COLLECTION, dir, {{"status", status}});
  return same;
}

bool MissingDirectoryBench() {
  bench::WorkDir work;
  const std::string dir = work.path + "/sets";
  if (work.path.empty() || mkdir(dir.c_str(), 0755) != 0) return false;
  WriteThousandSets(dir, 1991);
  Medians missing;
  const bool same = Compare("missing of a directory of 1000 sets of 792 cards for 3 sets", {CARDOLOG_BINARY, "missing"},
                            {CARDOLOG_BARE_COLLECTION, "missing"}, dir, 1.5, missing);
  bench::StartUp(CARDOLOG_BARE_COLLECTION, dir, {{"missing of the directory", missing}});
  return same;
}

bool MissingBench() {
  bench::WorkDir work;
  const std::string dir = work.path + "/sets";
  if (work.path.empty() || mkdir(dir.c_str(), 0755) != 0) return false;
  std::mt19937 random(1987);
  std::vector<int16_t> records(32768, 0);
  for (std::size_t card = 1; card < records.size(); ++card) records[card] = static_cast<int16_t>(random() % 100);
  WriteSet(dir + "/BIG", records, "Big\r\n99\r\n");
  Medians one, all;
  bool same = Compare("missing of set #50 of a 32767-card set for 99 sets", {CARDOLOG_BINARY, "missing", "BIG", "50"},
                      {CARDOLOG_BARE_COLLECTION, "missing", "BIG.SET", "50"}, dir, 1.5, one);
  same = Compare("missing of all 99 sets of the same set", {CARDOLOG_BINARY, "missing", "BIG"},
                 {CARDOLOG_BARE_COLLECTION, "missing", "BIG.SET"}, dir, 1.5, all) &&
         same;
  bench::StartUp(CARDOLOG_BARE_COLLECTION, dir, {{"missing of set #50", one}, {"missing of all sets", all}});
  return same;
}

bool SparesBench() {
  bench::WorkDir work;
  const std::string dir = work.path + "/sets";
  if (work.path.empty() || mkdir(dir.c_str(), 0755) != 0) return false;
  std::mt19937 random(1988);
  // A 32767-card set for 3 sets, every count 0 to 5 (some beyond the sets),
  // and a spares file with discards on a third of the cards.
  std::vector<int16_t> counts(32768, 0), discards(32768, 0);
  for (std::size_t card = 1; card < counts.size(); ++card) {
    counts[card] = static_cast<int16_t>(random() % 6);
    if (random() % 3 == 0) discards[card] = static_cast<int16_t>(random() % 3);
  }
  WriteSet(dir + "/BIG", counts, "Big\r\n3\r\n");
  std::ofstream(dir + "/BIG.SPR", std::ios::binary)
      .write(reinterpret_cast<const char*>(discards.data()), static_cast<std::streamsize>(discards.size() * 2));
  Medians spares;
  const bool same = Compare("spares of a 32767-card set for 3 sets", {CARDOLOG_BINARY, "spares", "BIG"},
                            {CARDOLOG_BARE_COLLECTION, "spares", "BIG.SET"}, dir, 1.5, spares);
  bench::StartUp(CARDOLOG_BARE_COLLECTION, dir, {{"spares", spares}});
  return same;
}
