// The heap behind window images: total free space, merging of freed blocks,
// and run-time error 203 when no single block is large enough.
#include <gtest/gtest.h>

#include "machine.h"
#include "platform/heap.h"
#include "platform/program.h"

namespace {

TEST(Heap, FreedNeighboursMergeBackIntoOneBlock) {
  StartMachine({.heapBudget = 1024});
  EXPECT_EQ(heap::FreeSpace(), 1024u);
  void* a = heap::Allocate(100);  // 104 with rounding
  void* b = heap::Allocate(200);
  void* c = heap::Allocate(300);  // 304
  EXPECT_EQ(heap::FreeSpace(), 1024u - 104 - 200 - 304);
  heap::Release(a, 100);
  heap::Release(c, 300);
  heap::Release(b, 200);
  EXPECT_EQ(heap::FreeSpace(), 1024u);
  void* whole = heap::Allocate(1024);
  EXPECT_NE(whole, nullptr);
  EXPECT_EQ(heap::FreeSpace(), 0u);
}

TEST(Heap, NoBlockLargeEnoughIsRunTimeError203) {
  StartMachine({.heapBudget = 1024});
  void* a = heap::Allocate(512);
  heap::Allocate(8);
  heap::Release(a, 512);
  try {
    heap::Allocate(600);
    FAIL() << "allocated more than the largest free block";
  } catch (const program::ProgramEnd& end) {
    EXPECT_EQ(end.code, 203);
    EXPECT_EQ(end.message.rfind("Runtime error 203 at ", 0), 0u) << end.message;
  }
}

}  // namespace
