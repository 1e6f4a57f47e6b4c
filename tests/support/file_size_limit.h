// SPDX-License-Identifier: MIT
// A real "disk full" for the program's own writes: while a FileSizeLimit
// lives, no file of this process can grow past the limit (a write beyond it
// fails with EFBIG, run-time error 101) and SIGXFSZ is ignored.
#pragma once
#include <sys/resource.h>

#include <csignal>
#include <functional>

#include "platform/program.h"

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, SIG_DFL);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

// The run-time error an operation ends with under a file size limit; 0 when it does not end.
inline int RunTimeErrorUnderLimit(rlim_t bytes, const std::function<void()>& operation) {
  const FileSizeLimit limit(bytes);
  try {
    operation();
  } catch (const program::ProgramEnd& end) {
    return end.code;
  }
  return 0;
}
