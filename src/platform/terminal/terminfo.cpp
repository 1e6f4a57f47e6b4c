// SPDX-License-Identifier: MIT
#include "platform/terminal/terminfo.h"

#include <curses.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <string_view>

#include "platform/terminal/key_names.h"

// Last: terminfo's header names every capability as a macro.
#include <term.h>
#undef columns
#undef lines

namespace terminfo {

namespace {

// Whether the terminal wants the padding of its description (delays as pad
// characters): only a real line without flow control does.
bool padding_wanted = false;

// tputs hands its bytes to a function of one character.
std::string* padded = nullptr;

// tputs passes no context to this function, so the string to fill is reached through `padded`,
// which must be set before tputs runs.
int Collect(int ch) {
  padded->push_back(static_cast<char>(ch));
  return ch;
}

// Without the marks $<N>, $<N*>, $<N/> (N with a decimal point maybe).
std::string WithoutPadding(std::string_view capability) {
  std::string out;
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability.substr(i, 2) == "$<") {
      const std::size_t end = capability.find('>', i + 2);
      const std::string_view inside =
          end == std::string_view::npos ? std::string_view{} : capability.substr(i + 2, end - i - 2);
      // Only a closed mark made of these characters is padding: "\x1b[H$<5>" becomes "\x1b[H",
      // while "$<ab>" or a "$<" with no ">" is copied as it stands.
      if (!inside.empty() && inside.find_first_not_of("0123456789.*/") == std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out.push_back(capability[i]);
  }
  return out;
}

std::string Padded(const char* capability) {
  if (!padding_wanted) return WithoutPadding(capability);
  std::string out;
  padded = &out;
  // The 1 is the number of lines affected, by which tputs multiplies a delay marked with "*".
  tputs(capability, 1, Collect);
  padded = nullptr;
  return out;
}

// When fstat fails the answer is false, so the descriptor is taken for a real line that may want
// padding.
bool IsPseudoTerminal(int fd) {
  struct stat status {};
  // The slaves of Unix 98 pseudo-terminals have these major numbers.
  return fstat(fd, &status) == 0 && S_ISCHR(status.st_mode) && major(status.st_rdev) >= 136 &&
         major(status.st_rdev) <= 143;
}

}  // namespace

Entry Setup(int fd) {
  int error = 0;
  // Given an error pointer, setupterm returns instead of printing a message and exiting. It sets 1
  // for a hardcopy terminal, and 0 or -1 when the entry or the database is not found.
  if (setupterm(nullptr, fd, &error) != OK) return error == 1 ? Entry::Unusable : Entry::Unknown;
  // Flag reads the description setupterm has just loaded, so this cannot move above that call.
  padding_wanted = !Flag("xon") && !Flag("npc") && !IsPseudoTerminal(fd);
  return Entry::Found;
}

std::string String(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr fails in two ways: null for an absent capability and -1 for a name that is no string
  // capability. Neither may reach the std::string constructor.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

std::string Output(const char* name) {
  const std::string value = String(name);
  return value.empty() ? value : Padded(value.c_str());
}

std::string WithParameters(const std::string& capability, long a, long b) {
  if (capability.empty()) return {};
  // Parameters go in before the padding is dealt with, as tiparm needs the raw capability. A cup
  // of "\x1b[%i%p1%d;%p2%dH" with 4 and 9 gives "\x1b[5;10H", since %i makes both 1-based.
  const char* out = tiparm(capability.c_str(), a, b);
  return out != nullptr ? Padded(out) : "";
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

int Number(const char* name) { return tigetnum(name); }

cell_encoder::Capabilities EncoderCapabilities(int colours, bool utf8) {
  cell_encoder::Capabilities caps;
  // These are fetched raw with String, not Output, because WithParameters expands and pads them on
  // each call; the lambdas keep their own copies.
  const std::string cup = String("cup"), cuf = String("cuf"), ech = String("ech");
  caps.moveTo = [cup](int row, int column) { return WithParameters(cup, row, column); };
  if (!cuf.empty()) caps.moveRight = [cuf](int count) { return WithParameters(cuf, count); };
  if (!ech.empty()) caps.eraseChars = [ech](int count) { return WithParameters(ech, count); };
  caps.eraseToEndOfLine = Output("el");
  caps.eraseUsesBackground = Flag("bce");
  caps.resetStyle = Output("sgr0");
  caps.bold = Output("bold");
  caps.blink = Output("blink");
  caps.underline = Output("smul");
  caps.reverse = Output("rev");
  caps.invisible = Output("invis");
  const std::string setaf = String("setaf"), setab = String("setab");
  // At most 16 colours are prepared, even when the terminal has 256; with 0 colours both lists
  // stay empty.
  for (int i = 0; i < std::min(colours, 16); ++i) {
    caps.foreground.push_back(WithParameters(setaf, i));
    caps.background.push_back(WithParameters(setab, i));
  }
  // One SGR sequence for a whole style wherever the terminal's own strings
  // are the plain ANSI ones.
  const auto ansi = [](const std::string& have, const char* plain) { return have.empty() || have == plain; };
  // The test for 8 colours must come first: it guarantees that index 1 exists, as the test for 16
  // does for index 9.
  caps.ansiStyles = colours >= 8 && caps.foreground[1] == "\x1b[31m" && caps.background[1] == "\x1b[41m" &&
                    (colours < 16 || caps.foreground[9] == "\x1b[91m") && ansi(caps.bold, "\x1b[1m") &&
                    ansi(caps.blink, "\x1b[5m") && ansi(caps.underline, "\x1b[4m") && ansi(caps.reverse, "\x1b[7m") &&
                    ansi(caps.invisible, "\x1b[8m") && caps.resetStyle.find("\x1b[") != std::string::npos;
  caps.showCursor = Output("cnorm");
  caps.hideCursor = Output("civis");
  // With am and without xenl, the cursor wraps as soon as the last column is filled, so writing
  // the bottom right cell scrolls the screen.
  caps.lastCellScrolls = Flag("am") && !Flag("xenl");
  caps.insertCharacter = Output("ich1");
  if (caps.insertCharacter.empty()) caps.insertCharacter = WithParameters(String("ich"), 1);
  // Insert mode is the last resort, and is offered only when the terminal can both enter and leave
  // it.
  if (caps.insertCharacter.empty() && !String("smir").empty() && !String("rmir").empty()) {
    caps.enterInsert = Output("smir");
    caps.exitInsert = Output("rmir");
  }
  caps.utf8 = utf8;
  return caps;
}

void DescribeKeys(key_sequences::Decoder& decoder) {
  for (std::string_view name : key_names::CapabilityNames()) {
    // The copy gives tigetstr the terminating zero that a string_view does not promise.
    const std::string bytes = String(std::string(name).c_str());
    if (bytes.empty()) continue;
    if (auto key = key_names::FromCapability(name)) decoder.AddSequence(bytes, *key);
  }
}

}  // namespace terminfo
