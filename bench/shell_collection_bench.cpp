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

namespace {

constexpr int kRuns = 21;

// The process's wall time, its output in outFile; negative when it failed.
// Its peak resident memory in *peakKb, when asked.
double TimeProcess(const std::vector<std::string>& args, const std::string& dir, const std::string& outFile,
                   long* peakKb = nullptr) {
  std::vector<std::string> words = args;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const auto start = bench::Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, 1) < 0 || chdir(dir.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  const double seconds = bench::SecondsSince(start);
  if (peakKb != nullptr) *peakKb = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct Medians {
  double program = 0;
  double bare = 0;
};

// Runs the two alternately, so that a change of the machine's load falls
// on both; false when either failed or their bytes differ.
bool Compare(const char* what, const std::vector<std::string>& program, const std::vector<std::string>& bare,
             const std::string& dir, double limit, Medians& medians) {
  const std::string programOut = dir + "/../program.out", bareOut = dir + "/../bare.out";
  std::vector<double> programTimes, bareTimes, ratios;
  long programKb = 0, bareKb = 0;
  for (int run = 0; run <= kRuns; ++run) {
    const double p = TimeProcess(program, dir, programOut, &programKb);
    const double b = TimeProcess(bare, dir, bareOut, &bareKb);
    if (p < 0 || b < 0) {
      std::printf("%s: a run failed (cardolog %s, bare %s)\n", what, p < 0 ? "failed" : "ran",
                  b < 0 ? "failed" : "ran");
      return false;
    }
    if (run == 0) continue;  // the files into the page cache
    programTimes.push_back(p);
    bareTimes.push_back(b);
    ratios.push_back(p / b);
  }
  medians = {bench::Median(programTimes), bench::Median(bareTimes)};
  const std::string bytes = Bytes(programOut);
  const bool same = bytes == Bytes(bareOut);
  std::printf("%s, %d runs each, medians:\n", what, kRuns);
  std::printf("  cardolog %8.3f ms  (min %.3f)\n", bench::Median(programTimes) * 1e3, bench::Min(programTimes) * 1e3);
  std::printf("  bare C   %8.3f ms  (min %.3f)\n", bench::Median(bareTimes) * 1e3, bench::Min(bareTimes) * 1e3);
  std::printf("  ratio    %8.2f x   (limit %.1f x); output %zu bytes, the same from both: %s\n",
              bench::Median(ratios), limit, bytes.size(), same ? "yes" : "NO");
  std::printf("  peak resident memory of the last run: cardolog %ld kB, bare C %ld kB, ratio %.2f x\n", programKb,
              bareKb, bareKb > 0 ? static_cast<double>(programKb) / static_cast<double>(bareKb) : 0.0);
  return same;
}

// The start alone, and what each run above cost beyond it.
void StartUp(const std::string& dir, const std::vector<std::pair<const char*, Medians>>& runs) {
  std::vector<double> programTimes, bareTimes;
  for (int run = 0; run <= kRuns; ++run) {
    const double p = TimeProcess({CARDOLOG_BINARY, "--version"}, dir, dir + "/../version.out");
    const double b = TimeProcess({CARDOLOG_BARE_COLLECTION, "--version"}, dir, dir + "/../version.out");
    if (run == 0 || p < 0 || b < 0) continue;
    programTimes.push_back(p);
    bareTimes.push_back(b);
  }
  const Medians start = {bench::Median(programTimes), bench::Median(bareTimes)};
  std::printf("  start alone (--version): cardolog %.3f ms, bare C %.3f ms\n", start.program * 1e3, start.bare * 1e3);
  for (const auto& [what, medians] : runs) {
    const double program = medians.program - start.program, bare = medians.bare - start.bare;
    std::printf("  %s beyond the start: cardolog %.3f ms, bare C %.3f ms, ratio %.2f x\n", what, program * 1e3,
                bare * 1e3, bare > 0 ? program / bare : 0.0);
  }
}

void WriteSet(const std::string& path, const std::vector<int16_t>& records, const std::string& info) {
  std::ofstream(path + ".SET", std::ios::binary)
      .write(reinterpret_cast<const char*>(records.data()), static_cast<std::streamsize>(records.size() * 2));
  std::ofstream(path + ".INF", std::ios::binary) << info;
}

}  // namespace

bool StatusDirectoryBench() {
  bench::WorkDir work;
  const std::string dir = work.path + "/sets";
  if (work.path.empty() || mkdir(dir.c_str(), 0755) != 0) return false;
  std::mt19937 random(1986);
  for (int set = 0; set < 1000; ++set) {
    std::vector<int16_t> records(793, 0);
    for (std::size_t card = 1; card < records.size(); ++card) records[card] = static_cast<int16_t>(random() % 4);
    char name[32];
    std::snprintf(name, sizeof name, "/SET%04d", set);
    WriteSet(dir + name, records, "Topps " + std::to_string(1950 + set % 70) + "\r\n3\r\n");
  }
  Medians status;
  const bool same = Compare("status of a directory of 1000 sets of 792 cards for 3 sets", {CARDOLOG_BINARY, "status"},
                            {CARDOLOG_BARE_COLLECTION, "status"}, dir, 1.3, status);
  StartUp(dir, {{"status", status}});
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
  StartUp(dir, {{"missing of set #50", one}, {"missing of all sets", all}});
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
  StartUp(dir, {{"spares", spares}});
  return same;
}
