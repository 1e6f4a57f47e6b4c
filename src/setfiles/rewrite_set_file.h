// SPDX-License-Identifier: MIT
// The open set's file written anew with other counts, as Change Size writes
// one: the new file whole under a temporary name, locked from its creation
// and synchronised, then renamed over the set file and the directory
// synchronised. There is never a moment without a set file, nor one with a
// mixture: the name holds the old file or the new one, and a failure (or an
// end signal) before the rename leaves the old one and no temporary behind.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

// records[0] is record 0 (no card's); the open set is the new file
// afterwards, still under its lock. beforeRename runs once the new file is
// complete and synchronised, just before it takes the set file's place.
void RewriteSetFile(std::span<const int16_t> records, const std::function<void()>& beforeRename = [] {});
