// SPDX-License-Identifier: MIT
// Blocks are rounded up to 8 bytes. The free list is kept sorted by offset so
// that a released block merges with the free blocks on either side.
#include "platform/pc/heap.h"

#include "platform/dos_codes.h"
#include <iterator>
#include <map>
#include <vector>

#include "platform/program.h"

namespace heap {
namespace {

// Hands out blocks of one fixed arena and takes them back, tracking only the free ranges. Allocate
// cuts from the lowest free range that fits, and Release puts the range back, merged with its
// neighbours. Blocks carry no header, so the caller must remember each size. Reset must come
// first: until then there is no free range.
constexpr std::size_t kGranule = 8;

struct HeapState {
  std::vector<unsigned char> arena;
  std::map<std::size_t, std::size_t> free;  // offset -> size
};

HeapState state;

std::size_t Rounded(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

}  // namespace

std::size_t FreeSpace() {
  std::size_t total = 0;
  for (const auto& [offset, size] : state.free) total += size;
  return total;
}

void* Allocate(std::size_t size) {
  // Zero bytes still take one granule; Release rounds the same way, so both agree on the length.
  const std::size_t need = Rounded(size == 0 ? 1 : size);
  for (auto it = state.free.begin(); it != state.free.end(); ++it) {
    if (it->second < need) continue;
    const std::size_t offset = it->first;
    const std::size_t rest = it->second - need;
    state.free.erase(it);
    if (rest > 0) state.free.emplace(offset + need, rest);
    return state.arena.data() + offset;
  }
  program::RunError(dos_codes::kHeapOverflow, "heap allocation");
}

void Release(void* block, std::size_t size) {
  if (block == nullptr) return;
  std::size_t offset = static_cast<std::size_t>(static_cast<unsigned char*>(block) - state.arena.data());
  std::size_t length = Rounded(size == 0 ? 1 : size);
  // Freeing 16 bytes at 8 between free ranges 0..8 and 24..64 first joins the right one (length
  // 56), then the left, leaving 0..64.
  auto next = state.free.lower_bound(offset);
  if (next != state.free.end() && offset + length == next->first) {
    length += next->second;
    next = state.free.erase(next);
  }
  if (next != state.free.begin()) {
    auto before = std::prev(next);
    if (before->first + before->second == offset) {
      offset = before->first;
      length += before->second;
      state.free.erase(before);
    }
  }
  state.free.emplace(offset, length);
}

// Blocks handed out earlier must not be used or released afterwards.
void Reset(std::size_t budget) {
  const std::size_t size = Rounded(budget);
  state.arena.assign(size, 0);
  state.free.clear();
  if (size > 0) state.free.emplace(0, size);
}

}  // namespace heap
