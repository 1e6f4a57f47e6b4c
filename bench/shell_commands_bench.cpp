// SPDX-License-Identifier: MIT
// Every run is a fresh process with stdin and stdout on files, timed from
// fork to exit; the two programs take turns, so a loaded machine slows both
// alike. The bare program's output is compared with ours, so the limit is
// known to do the same work.
#include "shell_commands_bench.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

constexpr int kCards = 32767;
constexpr int kSets = 99;
constexpr int kNumbers = 100000;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Seconds from fork to exit; -1 when it did not exit with an expected status.
double Run(const std::vector<std::string>& argv, const std::string& dir, const std::string& in, const std::string& out) {
  const auto start = bench::Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int input = open(in.c_str(), O_RDONLY);
    const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || output < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(input, 0);
    dup2(output, 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 127) return -1;
  return bench::SecondsSince(start);
}

struct Pair {
  const char* what;
  std::vector<std::string> ours, bare;
  bool freshSet;  // the set is put back before each run (add changes it)
  int runs;
  const char* limit = "limit: bare C, the same work";
  bool sameWork = true;  // the outputs are to be the same
};

bool Measure(const Pair& pair, const std::string& dir, const std::string& pristine) {
  std::vector<double> ours, bare, ratios;
  const std::string in = dir + "/numbers", outOurs = dir + "/out.ours", outBare = dir + "/out.bare";
  std::string setOurs, setBare;
  for (int i = 0; i < pair.runs; ++i) {
    if (pair.freshSet) WriteAll(dir + "/BIG.SET", pristine);
    const double a = Run(pair.ours, dir, in, outOurs);
    if (pair.freshSet) setOurs = ReadAll(dir + "/BIG.SET");
    if (pair.freshSet) WriteAll(dir + "/BIG.SET", pristine);
    const double b = Run(pair.bare, dir, in, outBare);
    if (pair.freshSet) setBare = ReadAll(dir + "/BIG.SET");
    if (a < 0 || b < 0) {
      std::printf("  %s: a run failed\n", pair.what);
      return false;
    }
    ours.push_back(a);
    bare.push_back(b);
    ratios.push_back(a / b);
  }
  const bool sameOut = ReadAll(outOurs) == ReadAll(outBare);
  std::printf("  %-34s median %.4f s, min %.4f s\n", pair.what, bench::Median(ours), bench::Min(ours));
  std::printf("    %-32s median %.4f s, min %.4f s\n", pair.limit, bench::Median(bare), bench::Min(bare));
  std::printf("    %-32s median %.2f, min %.2f", "ratio", bench::Median(ratios), bench::Min(ratios));
  if (pair.sameWork)
    std::printf(" (same output: %s%s)", sameOut ? "yes" : "NO",
                pair.freshSet ? (setOurs == setBare ? ", same set file: yes" : ", same set file: NO") : "");
  std::printf("\n");
  return true;
}

std::string Dialog() {
  for (const char* path : {"/usr/bin/dialog", "/usr/local/bin/dialog"})
    if (access(path, X_OK) == 0) return path;
  return "";
}

}  // namespace

bool ShellCommandsBench() {
  bench::WorkDir work;
  if (work.path.empty()) return false;
  const std::string& dir = work.path;
  std::mt19937 random(1990);
  std::string set(2 * (kCards + 1), '\0');
  for (int card = 1; card <= kCards; ++card) set[2 * card] = static_cast<char>(random() % 100);
  WriteAll(dir + "/BIG.SET", set);
  WriteAll(dir + "/BIG.INF", "Bench\r\n" + std::to_string(kSets) + "\r\n");
  std::string numbers;
  for (int i = 0; i < kNumbers; ++i) numbers += std::to_string(1 + random() % kCards) + "\n";
  WriteAll(dir + "/numbers", numbers);
  const std::string ours = CARDOLOG_BINARY, bare = CARDOLOG_BARE_BINARY;
  std::printf("shell commands on a %d-card set for %d sets, whole processes, turn about\n", kCards, kSets);
  const std::vector<Pair> pairs = {
      {"cardolog export BIG", {ours, "export", "BIG"}, {bare, "export", "BIG"}, false, 15},
      {"cardolog status BIG", {ours, "status", "BIG"}, {bare, "status", "BIG"}, false, 15},
      {"cardolog add BIG <100000 numbers", {ours, "add", "BIG"}, {bare, "add", "BIG"}, true, 7},
      // The same run beside bare C without the look at the set's name before
      // each write: what that look costs on this file system.
      {"cardolog add BIG <100000 numbers", {ours, "add", "BIG"}, {bare, "add-unchecked", "BIG"}, true, 7,
       "limit: bare C, no name check"},
      {"cardolog --version", {ours, "--version"}, {bare, "version"}, false, 41},
      {"cardolog create NEW 32767 99", {ours, "create", "--replace", "NEW", "32767", "99", "Bench"},
       {bare, "create", "NEW", "32767", "99", "Bench"}, false, 15},
  };
  for (const Pair& pair : pairs)
    if (!Measure(pair, dir, set)) return false;
  const std::string dialog = Dialog();
  if (dialog.empty()) {
    std::printf("  dialog is not installed: no figure beside dialog --version\n");
    return true;
  }
  return Measure({"cardolog --version", {ours, "--version"}, {dialog, "--version"}, false, 41, "dialog --version", false},
                 dir, set);
}
