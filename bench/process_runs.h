// SPDX-License-Identifier: MIT
// Whole processes timed from fork to wait, standard output into a file: the
// shell commands beside a plain C program doing the same work, run
// alternately so that a change of the machine's load falls on both.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

constexpr int kProcessRuns = 21;

// The process's wall time, its output in outFile; negative when it failed.
// Its peak resident memory in *peakKb, when asked.
double TimeProcess(const std::vector<std::string>& args, const std::string& dir, const std::string& outFile,
                   long* peakKb = nullptr);

std::string Bytes(const std::string& path);

struct Medians {
  double program = 0;
  double bare = 0;
};

// The medians of program and bare, each run once untimed first (the files
// into the page cache) and then kProcessRuns times, `before` run ahead of
// each process outside its time; prints both with their ratio beside
// limit. False when either failed or their outputs differ.
bool Compare(const char* what, const std::vector<std::string>& program, const std::vector<std::string>& bare,
             const std::string& dir, double limit, Medians& medians, const std::function<void()>& before = [] {});

// The start alone of both (--version), and what each run cost beyond it.
void StartUp(const std::string& bareBinary, const std::string& dir,
             const std::vector<std::pair<const char*, Medians>>& runs);

}  // namespace bench
