// SPDX-License-Identifier: MIT
// The bench's honest limit for terminal bytes: for two screens, the fewest
// bytes a careful encoder sends with what xterm-256color offers (cup,
// relative moves, CR and LF, ech and el erasing in the pen's background,
// SGR of only the changed parts, rep, clear), each run's way chosen by its
// cost; replayed into a libvterm screen that holds the screen before, so that
// a figure beside it is known to be beside a frame that really works.
#pragma once
#include <string>
#include <utility>

#include "pty_terminal.h"

namespace ideal_frame {

struct Screen {
  ptyterm::ScreenShot cells;
  std::pair<int, int> cursor{1, 1};  // from 1
  bool cursorShown = true;
  ptyterm::Cell pen;  // the style in force
};

// What a terminal shows now.
Screen Of(const ptyterm::PtyTerminal& t);
// A terminal just started: blank cells in the default style, cursor home.
Screen Fresh(int rows, int columns);

struct Frame {
  std::string bytes;
  bool proven = false;  // replayed, it made every cell and the cursor of `after`
};

Frame Ideal(const Screen& before, const Screen& after);

}  // namespace ideal_frame
