// SPDX-License-Identifier: MIT
#include "platform/services/services.h"

#include "platform/pc/console.h"
#include "platform/files/dirsearch.h"
#include "platform/pc/display.h"
#include "platform/pc/graphics.h"
#include "platform/pc/heap.h"
#include "platform/interruptible.h"
#include "platform/pc/keyboard.h"
#include "platform/program.h"
#include "platform/pc/video.h"
#include "platform/terminal/terminal_backend.h"

namespace platform {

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

std::optional<std::string> StartTerminal() {
  return terminal_backend::Start([](bool monochrome) { ResetServices(monochrome, heap::kDefaultBudget); });
}

void StartScreenless(const screenless::Options& options) {
  ResetServices(options.monochrome, options.heapBudget);
  screenless::Install(options);
}

}  // namespace platform
