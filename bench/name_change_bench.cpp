// SPDX-License-Identifier: MIT
// `cardolog add` while another program changes the set file's names without
// taking them away (a chmod, a second hard link): the file's watch gives a
// notice, the name is looked at once, and the writes after it go back to one
// read of the watch per card. Counted by strace -c over a run whose input
// comes in two halves with the change between them, beside the same run
// without a change and beside bare C doing the same (bare_shell_commands.c).
#include "name_change_bench.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

constexpr int kCards = 32767;
constexpr int kHalf = 5000;

struct Counts {
  long stats = 0;  // looks at a name (stat, lstat, newfstatat on a path)
  long reads = 0;  // read(2): standard input and the watch's notices
  bool ok = false;
};

// strace -c's table: "% time seconds usecs/call calls [errors] syscall".
Counts ReadSummary(const std::string& path) {
  Counts counts;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> fields((std::istream_iterator<std::string>(words)), {});
    if (fields.size() < 5 || fields[0].find_first_not_of("0123456789.") != std::string::npos) continue;
    const long calls = std::atol(fields[3].c_str());
    const std::string& call = fields.back();
    if (call == "newfstatat" || call == "stat" || call == "lstat" || call == "statx") counts.stats += calls;
    if (call == "read") counts.reads += calls;
  }
  counts.ok = true;
  return counts;
}

bool ReadsStdin(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  std::string number, fd;
  in >> number >> fd;
  return number == "0" && fd == "0x0";
}

pid_t TracedChild(pid_t strace) {
  std::ifstream children("/proc/" + std::to_string(strace) + "/task/" + std::to_string(strace) + "/children");
  pid_t child = 0;
  children >> child;
  return child;
}

// program add BIG under strace, the first half of the numbers, change(),
// then the second half.
Counts TracedRun(const std::string& program, const std::string& dir, const std::string& first,
                 const std::string& second, const std::function<void()>& change) {
  const std::string summary = dir + "/summary";
  int input[2];
  if (pipe(input) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input[0], 0);
    close(input[0]);
    close(input[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    if (chdir(dir.c_str()) != 0) _exit(127);
    execlp("strace", "strace", "-c", "-o", summary.c_str(), "-e", "trace=read,newfstatat,stat,lstat,statx",
           program.c_str(), "add", "BIG", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  bool ok = write(input[1], first.data(), first.size()) == static_cast<ssize_t>(first.size());
  // The first half filed: the program waits on its input.
  for (int tries = 0; ok && tries < 30000; ++tries) {
    const pid_t child = TracedChild(pid);
    if (child != 0 && ReadsStdin(child)) break;
    usleep(1000);
  }
  change();
  ok = ok && write(input[1], second.data(), second.size()) == static_cast<ssize_t>(second.size());
  close(input[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return ReadSummary(summary);
}

void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace

bool NameChangeBench() {
  if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0) {
    std::printf("strace cannot trace a program here: no figures\n");
    return true;
  }
  bench::WorkDir work;
  if (work.path.empty()) return false;
  const std::string& dir = work.path;
  const std::string pristine(2 * (kCards + 1), '\0');
  WriteAll(dir + "/BIG.INF", "Bench\r\n99\r\n");
  std::mt19937 random(1991);
  std::string first, second;
  for (int i = 0; i < kHalf; ++i) first += std::to_string(1 + random() % kCards) + "\n";
  for (int i = 0; i < kHalf; ++i) second += std::to_string(1 + random() % kCards) + "\n";
  const std::string set = dir + "/BIG.SET", link = dir + "/BIG.LNK";
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"no change", [] {}},
      {"a chmod between the halves", [&] { chmod(set.c_str(), 0600); }},
      {"a second link between the halves", [&] { ::link(set.c_str(), link.c_str()); }},
  };
  std::printf("add of %d numbers in two halves on a %d-card set for 99 sets, traced (strace -c)\n", 2 * kHalf, kCards);
  std::printf("  %-34s %22s %22s\n", "", "cardolog stats/reads", "bare C stats/reads");
  Counts none[2];
  for (const Change& change : changes) {
    Counts counts[2];
    const std::string programs[2] = {CARDOLOG_BINARY, CARDOLOG_BARE_BINARY};
    for (int p = 0; p < 2; ++p) {
      WriteAll(set, pristine);
      chmod(set.c_str(), 0644);
      std::filesystem::remove(link);
      counts[p] = TracedRun(programs[p], dir, first, second, change.make);
      if (!counts[p].ok) {
        std::printf("  %s: a run failed\n", change.what);
        return false;
      }
      if (&change == &changes.front()) none[p] = counts[p];
    }
    std::printf("  %-34s %12ld / %-8ld %12ld / %-8ld", change.what, counts[0].stats, counts[0].reads, counts[1].stats,
                counts[1].reads);
    if (&change != &changes.front())
      std::printf("  beyond no change: cardolog %+ld / %+ld, bare C %+ld / %+ld", counts[0].stats - none[0].stats,
                  counts[0].reads - none[0].reads, counts[1].stats - none[1].stats, counts[1].reads - none[1].reads);
    std::printf("\n");
  }
  return true;
}
