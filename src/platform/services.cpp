// SPDX-License-Identifier: MIT
#include "platform/services.h"

#include "platform/console.h"
#include "platform/dirsearch.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/interruptible.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/video.h"

namespace platform {

// Calls each service's Reset in a fixed order, handing the same monochrome flag to video and
// console so that the two start out in agreement, and the budget to the heap alone.
void ResetServices(bool monochrome, std::size_t heapBudget) {
  video::Reset(monochrome);
  console::Reset(monochrome);
  keyboard::Reset();
  heap::Reset(heapBudget);
  display::Reset();
  program::Reset();
  interruptible::Reset();
  dirsearch::Reset();
  graphics::Reset();
}

}  // namespace platform
