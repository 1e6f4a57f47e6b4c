// SPDX-License-Identifier: MIT
// Taking the real terminal, and the lines for a TERM that names none the
// program can use.
#include "platform/terminal/terminal_start.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/terminal/locale_choice.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminfo.h"
#include "platform/terminal/tty_modes.h"

namespace terminal_start {
namespace {

// The terminal type to suggest when TERM names none the database knows.
constexpr const char* kTryTerm = "xterm-256color";

bool NoColourWanted() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

attrmap::Depth ChooseDepth(int colours) {
  if (NoColourWanted()) return attrmap::Depth::Mono;
  if (colours >= 16) return attrmap::Depth::Sixteen;
  if (colours >= 8) return attrmap::Depth::Eight;
  return attrmap::Depth::Mono;
}

}  // namespace

std::variant<Terminal, std::string> Take() {
  // Signals and raw mode come first, so that no key typed while the rest
  // starts can stop or kill the program with the terminal half set.
  if (!signals::Install()) return std::string("cannot create a pipe");
  tty_modes::MakeRaw();
  const locale_choice::Choice locale = locale_choice::Take();
  const std::string term = std::getenv("TERM") ? std::getenv("TERM") : "";
  const terminfo::Entry entry = terminfo::Setup(STDOUT_FILENO);
  if (entry != terminfo::Entry::Found) {
    tty_modes::Restore();
    if (entry == terminfo::Entry::NoLibrary) return "cannot load the terminal library " + terminfo::WhyUnavailable();
    if (entry == terminfo::Entry::Unusable) return "cannot use this terminal (TERM=" + term + ")";
    if (term.empty()) return "TERM is not set; set it to the terminal's type, such as TERM=" + std::string(kTryTerm);
    return "TERM=" + term + " is not in the terminfo database; install its entry or try TERM=" + kTryTerm;
  }
  // Without cursor addressing no screen can be drawn.
  if (terminfo::String("cup").empty()) {
    tty_modes::Restore();
    return "cannot use this terminal (TERM=" + term + "): it cannot move the cursor";
  }
  const int colours = terminfo::Number("colors");
  const attrmap::Depth depth = ChooseDepth(colours);
  return Terminal{depth, depth == attrmap::Depth::Mono ? 0 : colours, locale.utf8, locale.note};
}

}  // namespace terminal_start
