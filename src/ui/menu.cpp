// SPDX-License-Identifier: MIT
// A Count outside 1..10 is taken as the nearest of them, and a Chosen beyond
// Count as 0, so the bar is never painted below the items.
#include "ui/menu.h"

#include <algorithm>

#include "platform/pc/display.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "ui/attr.h"
#include "ui/cells.h"
#include "ui/cursor.h"
#include "ui/windows.h"

namespace {

// A menu is run inside the topmost open window: the items are written once, then a loop paints the
// bar, waits for a key or mouse event, turns it into one of these moves and acts on it. Chosen in
// the caller's record is the bar's position throughout, so it outlasts the call and the next one
// starts there. Leaving sets it to 0, which makes the next call begin at Start.
enum class Move { None, Down, Up, Take, Leave };

Move MoveFor(uint8_t key) {
  switch (key) {
    case keys::Enter: return Move::Take;
    case keys::Esc: return Move::Leave;
    case '+': case '2': case '6': case keys::scan::Right: case keys::scan::Down: return Move::Down;
    case '-': case '4': case '8': case keys::scan::Up: case keys::scan::Left: return Move::Up;
    default: return Move::None;
  }
}

// The item whose row inside the window the click is on, or 0.
int ItemAt(const WindowRec& w, int count, const keyboard::MouseEvent& click) {
  // The window's own row is its top border, so with Row 5 a click on row 7 is item 2.
  const int item = click.row - w.Row;
  if (item < 1 || item > count) return 0;
  // Clicks on the side borders do not count: Column 10 with Width 20 accepts columns 11 to 28.
  if (click.column <= w.Column || click.column >= w.Column + w.Width - 1) return 0;
  return item;
}

}  // namespace

void SetMenuItem(MenuRec& menu, int index, std::string_view text) {
  if (index < 1 || index > 10) return;
  menu.Items[index] = std::string(text.substr(0, std::min(text.size(), kMaxMenuItem)));
}

int MenuSelect(MenuRec& menu) {
  // With no window open there is nowhere to draw, so the record is returned as it stands.
  if (WindowDepth == 0) return menu.Chosen;
  const WindowRec& w = WindowSlots[WindowDepth].Rec;
  const uint8_t attr = static_cast<uint8_t>(w.Attr);
  const int count = std::clamp<int>(menu.Count, 1, 10);
  for (int i = 1; i <= count; ++i) PutTextCentred(w.Row + i, w.Column, w.Column + w.Width, menu.Items[i], attr);
  if (menu.Chosen < 0 || menu.Chosen > count) menu.Chosen = 0;
  if (menu.Chosen == 0) menu.Chosen = static_cast<int16_t>(menu.Start >= 1 && menu.Start <= count ? menu.Start : 1);

  CursorOnFocus focus;
  for (;;) {
    PaintCells(w.Row + menu.Chosen, w.Column + 1, 1, w.Width - 2, MakeAttr(0, 7));
    focus.Place(w.Row + menu.Chosen, w.Column + 1);
    const keyboard::Input input = keyboard::ReadInput();
    Move move = Move::None;
    if (input.isMouse) {
      const int item = ItemAt(w, count, input.mouse);
      if (input.mouse.press && input.mouse.button == keyboard::kLeftButton && item != 0) {
        // The bar is seen on the item clicked, then the item is taken.
        if (item != menu.Chosen) {
          PaintCells(w.Row + menu.Chosen, w.Column + 1, 1, w.Width - 2, attr);
          menu.Chosen = static_cast<int16_t>(item);
          PaintCells(w.Row + menu.Chosen, w.Column + 1, 1, w.Width - 2, MakeAttr(0, 7));
          focus.Place(w.Row + menu.Chosen, w.Column + 1);
          // The bar is wiped again below before the next wait for input, so it has to be shown
          // now.
          display::Present();
        }
        move = Move::Take;
      } else if (input.mouse.press && input.mouse.button == keyboard::kWheelUp) {
        move = Move::Up;
      } else if (input.mouse.press && input.mouse.button == keyboard::kWheelDown) {
        move = Move::Down;
      }
    } else {
      uint8_t key = input.key;
      // A zero byte announces an extended key such as an arrow; its scan code is the next byte
      // read.
      if (key == 0) key = keyboard::ReadKey();
      move = MoveFor(key);
    }
    // Wiped while Chosen still names the old row; after the switch that row would keep its bar.
    PaintCells(w.Row + menu.Chosen, w.Column + 1, 1, w.Width - 2, attr);
    switch (move) {
      case Move::Take: return menu.Chosen;
      case Move::Leave: menu.Chosen = 0; return 0;
      // The bar wraps round: down from the last item goes to 1, and up from 1 goes to count.
      case Move::Down: menu.Chosen = static_cast<int16_t>(menu.Chosen >= count ? 1 : menu.Chosen + 1); break;
      case Move::Up: menu.Chosen = static_cast<int16_t>(menu.Chosen <= 1 ? count : menu.Chosen - 1); break;
      case Move::None: break;
    }
  }
}
