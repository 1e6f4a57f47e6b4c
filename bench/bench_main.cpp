// SPDX-License-Identifier: MIT
// The bench runner: every section, or the ones named on the command line,
// each in a process of its own forked from this still small one, so that a
// section's peak RSS is its own and not the high-water mark of the sections
// before it.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "add_cards_bench.h"
#include "add_cards_sync_bench.h"
#include "bench_support.h"
#include "inventory_bench.h"
#include "name_change_bench.h"
#include "shell_collection_bench.h"
#include "shell_commands_bench.h"
#include "signal_bench.h"
#include "spine_bench.h"
#include "trade_bench.h"

namespace {

struct Section {
  const char* name;
  bool (*run)();
};

constexpr Section kSections[] = {
    {"spine", SpineBench},
    {"add-cards", AddCardsBench},
    {"add-cards-sync", AddCardsSyncBench},
    {"inventory", InventoryBench},
    {"signals", SignalBench},
    {"shell-commands", ShellCommandsBench},
    {"status-directory", StatusDirectoryBench},
    {"missing", MissingBench},
    {"spares", SparesBench},
    {"name-change", NameChangeBench},
    {"match", MatchBench},
    {"missing-directory", MissingDirectoryBench},
    {"import", ImportBench},
};

// The section's exit status: 0 when it took its figures.
int RunInChild(const Section& section) {
  std::printf("== %s ==\n", section.name);
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 1;
  }
  if (pid == 0) {
    const bool ran = section.run();
    std::printf("peak RSS of this bench process after %s (ru_maxrss): %ld kB\n", section.name, bench::PeakRssKb());
    std::fflush(stdout);
    _exit(ran ? 0 : 1);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return 1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  std::printf("section %s ended by signal %d\n", section.name, WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int failures = 0;
  if (argc == 1) {
    for (const Section& section : kSections) failures += RunInChild(section) != 0;
    return failures == 0 ? 0 : 1;
  }
  for (int i = 1; i < argc; ++i) {
    const Section* found = nullptr;
    for (const Section& section : kSections)
      if (std::string_view(argv[i]) == section.name) found = &section;
    if (found == nullptr) {
      std::fprintf(stderr, "no bench section %s; sections:", argv[i]);
      for (const Section& section : kSections) std::fprintf(stderr, " %s", section.name);
      std::fprintf(stderr, "\n");
      return 2;
    }
    failures += RunInChild(*found) != 0;
  }
  return failures == 0 ? 0 : 1;
}
