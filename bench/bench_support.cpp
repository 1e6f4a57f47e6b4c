// SPDX-License-Identifier: MIT
#include "bench_support.h"

#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace bench {

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

WorkDir::WorkDir() {
  // mkdtemp replaces the six X's in place, so it needs a writable buffer. path is set only on
  // success, which leaves the destructor nothing to remove after a failure.
  std::string pattern = (std::filesystem::temp_directory_path() / "cardolog-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) path = pattern;
}

WorkDir::~WorkDir() {
  // With an error_code, remove_all reports file system errors there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // An even count gives the upper middle value, not an average: 1, 2, 3, 4 gives 3.
  return v.empty() ? 0 : v[v.size() / 2];
}

double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

long PeakRssKb() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long CurrentRssKb() {
  std::ifstream status("/proc/self/status");
  // stol skips the blanks after the six-character label and stops before the unit.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace bench
