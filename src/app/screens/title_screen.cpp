// SPDX-License-Identifier: MIT
// The key read here is only the first half of an extended key: its scan code
// stays in the keyboard for the next reader, which is the file selector.
#include "app/screens/title_screen.h"

#include <string>

#include "ui/menu_state.h"
#include "system/version.h"
#include "platform/pc/graphics.h"
#include "platform/pc/keyboard.h"

namespace {

// 16 cells of 24 pixels from x 164; more than 19 would run off the picture.
constexpr const char* kCredit = "CARDOLOG project";

}  // namespace

void ShowTitleScreen() {
  if (!graphics::InitGraph(graphics::kCga, graphics::kCgaHi, "")) return;
  graphics::SetTextStyle(graphics::kDefaultFont, graphics::kHorizontal, 9);
  graphics::OutTextXY(22, 24, "CARDOLOG");
  graphics::SetTextStyle(graphics::kDefaultFont, graphics::kHorizontal, 3);
  graphics::OutTextXY(184, 100, std::string("Version ") + kVersion);
  graphics::OutTextXY(164, 134, kCredit);
  graphics::SetTextStyle(graphics::kGothicFont, graphics::kHorizontal, 2);
  graphics::OutTextXY(270, 190, "Press a key.");
  LastKey = keyboard::ReadKeyOrClick();
  graphics::RestoreCrtMode();
  graphics::CloseGraph();
}
