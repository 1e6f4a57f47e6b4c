// SPDX-License-Identifier: MIT
#include "platform/services/services.h"

#include "platform/closing_notes.h"
#include "platform/pc/console.h"
#include "platform/files/dirsearch.h"
#include "platform/files/record_files.h"
#include "platform/pc/display.h"
#include "platform/pc/graphics.h"
#include "platform/pc/heap.h"
#include "platform/interruptible.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/run_error.h"
#include "platform/program.h"
#include "platform/pc/video.h"
#include "platform/terminal/terminal_backend.h"

namespace services {
namespace {

// The rule of the files: every record written since the last sync goes to
// the disk before the program waits for a key, so a card filed before the
// wait survives a power cut; the screen is shown after that. Keys typed
// ahead are taken without that pause and without a frame of their own: a
// pasted list costs one sync at its end, and one per frame the display's
// pace shows meanwhile (each frame's sync, see DoBeforeFrames).
void SyncThenPresent(bool typedAhead) {
  if (typedAhead) return;
  dosfile::SyncWrittenFiles();
  display::Present();
}

}  // namespace

void Reset(bool monochrome, std::size_t heapBudget) {
  video::Reset(monochrome);
  console::Reset(monochrome);
  keyboard::Reset();
  heap::Reset(heapBudget);
  display::Reset();
  display::DoBeforeFrames(dosfile::TrySyncWrittenFiles);
  program::Reset();
  interruptible::Reset();
  dirsearch::Reset();
  graphics::Reset();
  dosfile::UseLockCall(nullptr);
  dosfile::UseNameWatches(true);
  keyboard::DoBeforeWaiting(SyncThenPresent);
  program::SayRunErrorsWith(run_error::WriteLine);
  closing_notes::Reset();
}

std::optional<std::string> StartTerminal() {
  return terminal_backend::Start([](bool monochrome) { Reset(monochrome, heap::kDefaultBudget); });
}

void StartScreenless(const screenless::Options& options) {
  Reset(options.monochrome, options.heapBudget);
  screenless::Install(options);
}

}  // namespace services
