// SPDX-License-Identifier: MIT
// The heap that window images and the file selector's screen copy come from:
// a fixed budget, first-fit blocks, neighbours merged when freed. It can run
// out, as the original's could: "Not enough heap space!" and run-time error
// 203 are real outcomes.
#pragma once
#include <cstddef>

namespace heap {

constexpr std::size_t kDefaultBudget = 256 * 1024;

// Total free bytes, as the original's free-space query gives it.
std::size_t FreeSpace();
// A block of size bytes; run-time error 203 when no free block is large enough.
void* Allocate(std::size_t size);
// Gives back a block that Allocate returned, with the same size.
void Release(void* block, std::size_t size);

void Reset(std::size_t budget = kDefaultBudget);

}  // namespace heap
