// SPDX-License-Identifier: MIT
// The commands that read every set of the directory (status, missing and
// match without one SET): each set opened to read in the file selector's
// order, read whole while open, and closed before the next is opened; a set
// that cannot be read ends nothing but its own part, which carries the
// run-time error's words.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shell {

struct SetReading {
  std::string file;                    // the name on disk
  std::optional<std::string> failure;  // why it could not be read
  int failureCode = 0;
};

// read() runs with each set open (the open set's globals), once per set;
// failed() hears of a set that could not be read, in the same order. read()
// that throws half-way has its set counted as failed.
std::vector<SetReading> ReadEverySet(const std::function<void()>& read,
                                     const std::function<void(const SetReading&)>& failed = [](const SetReading&) {});
// The same while no replacement of a pair here can be committed
// (dosfile::CommitsHeldOff), so that no set's pending files need looking
// for: only for a reader whose read() and failed() write nothing out, since
// a writer waits meanwhile and output may wait for its reader for good.
std::vector<SetReading> ReadEverySetCommitsHeldOff(const std::function<void()>& read);

// The exit status of such a command: 0 unless there were sets and none could
// be read, then the first one's run-time error.
int EverySetStatus(const std::vector<SetReading>& readings);

}  // namespace shell
