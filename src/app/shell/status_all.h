// SPDX-License-Identifier: MIT
// The status of every set in the directory, and the JSON object of one set's
// status that both forms of `status --json` print.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace shell {

// {"file": ..., "name": ..., "cards": N, "sets": N, "held": [N, ...]} for
// the open set, held being HeldPerSet's.
std::string StatusObject(const std::vector<int32_t>& held);

// Every set the file selector would list (all of them, however many), in its
// order; the exit status: 0 unless there were sets and none could be read.
int StatusOfDirectory(bool json);

}  // namespace shell
