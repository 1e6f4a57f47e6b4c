// SPDX-License-Identifier: MIT
// What the benches share: a clock, a scratch directory, order statistics and
// the bench process's own peak memory. Benches measure and print; they judge
// nothing.
#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start);

// A fresh directory under the system's temporary directory, removed with
// everything in it when the WorkDir goes.
struct WorkDir {
  WorkDir();
  ~WorkDir();
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  std::string path;  // empty when it could not be made
};

double Median(std::vector<double> v);
double Min(const std::vector<double>& v);

// getrusage(RUSAGE_SELF) ru_maxrss: the high-water mark of this process so far.
long PeakRssKb();
// VmRSS from /proc/self/status: what is resident now; -1 when unreadable.
long CurrentRssKb();

}  // namespace bench
