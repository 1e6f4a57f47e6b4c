// SPDX-License-Identifier: MIT
#include "platform/pc/heap.h"

#include <gtest/gtest.h>

#include "machine.h"
#include "platform/program.h"

namespace {

TEST(Heap, FreeSpaceFallsAndRisesWithBlocks) {
  StartMachine({.heapBudget = 4096});
  EXPECT_EQ(heap::FreeSpace(), 4096u);
  void* a = heap::Allocate(1000);  // rounded up to 1000 (a multiple of 8)
  void* b = heap::Allocate(13);    // rounded up to 16
  EXPECT_EQ(heap::FreeSpace(), 4096u - 1000 - 16);
  heap::Release(a, 1000);
  heap::Release(b, 13);
  EXPECT_EQ(heap::FreeSpace(), 4096u);
  // Merged again: the whole budget is one block.
  void* all = heap::Allocate(4096);
  EXPECT_NE(all, nullptr);
  EXPECT_EQ(heap::FreeSpace(), 0u);
}

TEST(Heap, SplitFreeSpaceCanFailWithRunTimeError203) {
  StartMachine({.heapBudget = 3000});
  void* a = heap::Allocate(1000);
  void* b = heap::Allocate(1000);
  void* c = heap::Allocate(1000);
  (void)a;
  (void)c;
  heap::Release(b, 1000);
  // 1000 bytes are free, but only in one hole of 1000: 1200 does not fit.
  try {
    heap::Allocate(1200);
    FAIL() << "expected run-time error 203";
  } catch (const program::ProgramEnd& end) {
    EXPECT_EQ(end.code, 203);
    EXPECT_EQ(end.message.rfind("Runtime error 203 at ", 0), 0u);
  }
}

TEST(Heap, ReleasedBlocksMergeWithBothNeighbours) {
  StartMachine({.heapBudget = 3000});
  void* a = heap::Allocate(1000);
  void* b = heap::Allocate(1000);
  void* c = heap::Allocate(1000);
  heap::Release(a, 1000);
  heap::Release(c, 1000);
  heap::Release(b, 1000);
  EXPECT_NE(heap::Allocate(3000), nullptr);
}

}  // namespace
