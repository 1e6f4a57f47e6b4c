// SPDX-License-Identifier: MIT
#include "platform/terminal/tty_modes.h"

#include <termios.h>
#include <unistd.h>

namespace tty_modes {
namespace {

termios user_modes{};
bool have_user_modes = false;

}  // namespace

void MakeRaw() {
  // When standard input is no terminal nothing is changed, and Restore stays without effect.
  if (tcgetattr(STDIN_FILENO, &user_modes) != 0) return;
  have_user_modes = true;
  termios raw = user_modes;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
  // Without ICRNL Enter arrives as \r, and without IXON Ctrl+S and Ctrl+Q arrive as bytes.
  raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | ISTRIP));
  // A read returns as soon as one byte is there, with no timeout.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

void Restore() {
  if (have_user_modes) tcsetattr(STDIN_FILENO, TCSANOW, &user_modes);
}

bool InForeground() {
  const pid_t owner = tcgetpgrp(STDIN_FILENO);
  return owner < 0 || owner == getpgrp();
}

}  // namespace tty_modes
