// SPDX-License-Identifier: MIT
#include "process_runs.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "bench_support.h"

namespace bench {

// The clock starts before fork, so process creation, the child's setup and exec all count in the
// time. The child inherits standard input and standard error; standard output alone is redirected.
double TimeProcess(const std::vector<std::string>& args, const std::string& dir, const std::string& outFile,
                   long* peakKb) {
  // execv wants writable char pointers, so they point into this copy, which must stay unchanged
  // and alive until the call.
  std::vector<std::string> words = args;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const auto start = bench::Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The output file is opened before chdir, so a relative outFile is taken from the caller's
    // directory, but a relative program path from dir. A failure here exits 126, which the parent
    // turns into -1.
    if (out < 0 || dup2(out, 1) < 0 || chdir(dir.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage {};
  // wait4 rather than waitpid, as it also hands back this one child's resource usage.
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  const double seconds = bench::SecondsSince(start);
  if (peakKb != nullptr) *peakKb = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The limit is only printed; exceeding it does not change the result. After a failed run, medians
// keeps what the caller passed in.
bool Compare(const char* what, const std::vector<std::string>& program, const std::vector<std::string>& bare,
             const std::string& dir, double limit, Medians& medians, const std::function<void()>& before) {
  const std::string programOut = dir + "/../program.out", bareOut = dir + "/../bare.out";
  std::vector<double> programTimes, bareTimes, ratios;
  long programKb = 0, bareKb = 0;
  // Run 0 is the untimed one, so the loop makes kProcessRuns + 1 passes.
  for (int run = 0; run <= kProcessRuns; ++run) {
    before();
    const double p = TimeProcess(program, dir, programOut, &programKb);
    before();
    const double b = TimeProcess(bare, dir, bareOut, &bareKb);
    if (p < 0 || b < 0) {
      std::printf("%s: a run failed (cardolog %s, bare %s)\n", what, p < 0 ? "failed" : "ran",
                  b < 0 ? "failed" : "ran");
      return false;
    }
    if (run == 0) continue;  // the files into the page cache
    programTimes.push_back(p);
    bareTimes.push_back(b);
    // Ratios are taken pair by pair. With times 2, 4, 9 beside 1, 4, 3 they are 2, 1, 3, median 2,
    // whereas the medians 4 and 3 would give 1.33.
    ratios.push_back(p / b);
  }
  medians = {bench::Median(programTimes), bench::Median(bareTimes)};
  // Each run truncates its output file, so this compares the last pair only.
  const std::string bytes = Bytes(programOut);
  const bool same = bytes == Bytes(bareOut);
  std::printf("%s, %d runs each, medians:\n", what, kProcessRuns);
  std::printf("  cardolog %8.3f ms  (min %.3f)\n", bench::Median(programTimes) * 1e3, bench::Min(programTimes) * 1e3);
  std::printf("  bare C   %8.3f ms  (min %.3f)\n", bench::Median(bareTimes) * 1e3, bench::Min(bareTimes) * 1e3);
  std::printf("  ratio    %8.2f x   (limit %.1f x); output %zu bytes, the same from both: %s\n",
              bench::Median(ratios), limit, bytes.size(), same ? "yes" : "NO");
  std::printf("  peak resident memory of the last run: cardolog %ld kB, bare C %ld kB, ratio %.2f x\n", programKb,
              bareKb, bareKb > 0 ? static_cast<double>(programKb) / static_cast<double>(bareKb) : 0.0);
  return same;
}

void StartUp(const std::string& bareBinary, const std::string& dir,
             const std::vector<std::pair<const char*, Medians>>& runs) {
  std::vector<double> programTimes, bareTimes;
  for (int run = 0; run <= kProcessRuns; ++run) {
    const double p = TimeProcess({CARDOLOG_BINARY, "--version"}, dir, dir + "/../version.out");
    const double b = TimeProcess({bareBinary, "--version"}, dir, dir + "/../version.out");
    // A failure on either side drops the pair, keeping both lists the same length.
    if (run == 0 || p < 0 || b < 0) continue;
    programTimes.push_back(p);
    bareTimes.push_back(b);
  }
  const Medians start = {bench::Median(programTimes), bench::Median(bareTimes)};
  std::printf("  start alone (--version): cardolog %.3f ms, bare C %.3f ms\n", start.program * 1e3, start.bare * 1e3);
  for (const auto& [what, medians] : runs) {
    // Noise can push a difference to zero or below; the ratio then prints as 0.00 if bare's did.
    // Medians 5 and 3 ms with starts 2 and 1 give 3 / 2 = 1.50.
    const double program = medians.program - start.program, bare = medians.bare - start.bare;
    std::printf("  %s beyond the start: cardolog %.3f ms, bare C %.3f ms, ratio %.2f x\n", what, program * 1e3,
                bare * 1e3, bare > 0 ? program / bare : 0.0);
  }
}

}  // namespace bench
