// SPDX-License-Identifier: MIT
#include <map>

#include "app/screens/startup.h"
#include "app/shell/system_state.h"
#include "machine.h"
#include "platform/cp437.h"
#include "platform/program.h"
#include "platform/services/services.h"
#include "platform/utf8.h"
#include "platform/pc/video.h"

// Sets up a screenless machine for a test, hands it keys as PC key codes and reads back what was
// drawn from video memory. The typing helpers all end in screenless::TypeEach, and the reading
// helpers go through CharAt and AttrAt, with rows and columns from 1. The services are started
// before the system state is reset.
void StartMachine(const screenless::Options& options) {
  services::StartScreenless(options);
  ResetSystemState();
}

void TypeText(std::string_view text) {
  for (char ch : text) screenless::TypeEach({keyboard::Plain(static_cast<uint8_t>(ch))});
}

void TypeLine(std::string_view text) {
  TypeText(text);
  TypeKey(keyboard::Plain(13));
}

void TypeKey(keyboard::PcKey key) { screenless::TypeEach({key}); }
void TypeExtended(uint8_t scan) { TypeKey(keyboard::Extended(scan)); }

// Two bytes per cell, character first: row 2, column 3 is at (80 + 2) * 2 = 164 and its attribute
// at 165.
uint8_t CharAt(int row, int column) { return video::ShownMemory()[((row - 1) * 80 + column - 1) * 2]; }
uint8_t AttrAt(int row, int column) { return video::ShownMemory()[((row - 1) * 80 + column - 1) * 2 + 1]; }

std::string RowBytes(int row, int from, int to) {
  std::string out;
  for (int c = from; c <= to; ++c) out += static_cast<char>(CharAt(row, c));
  return out;
}

std::string RowText(int row) {
  std::string out;
  for (int c = 1; c <= 80; ++c) out += utf8::Encode(cp437::ToUnicode(CharAt(row, c)));
  return out;
}

// 25 rows of glyphs, then 25 rows of one legend letter per cell and the
// legend mapping letters to attribute bytes in hexadecimal.
std::string ScreenDump() {
  std::string out = "text:\n";
  for (int r = 1; r <= 25; ++r) out += RowText(r) + "\n";
  std::map<uint8_t, char> legend;
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string attrs;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const uint8_t a = AttrAt(r, c);
      auto it = legend.find(a);
      // Letters are given in order of first appearance, and the remainder keeps the index inside
      // the string.
      if (it == legend.end()) it = legend.emplace(a, letters[legend.size() % letters.size()]).first;
      attrs += it->second;
    }
    attrs += "\n";
  }
  out += "attributes:\n" + attrs + "legend:\n";
  char line[16];
  // The map is ordered by attribute byte, so the legend is too.
  for (const auto& [a, letter] : legend) {
    std::snprintf(line, sizeof line, "%c=%02X\n", letter, a);
    out += line;
  }
  return out;
}

// ProgramEnd carries the exit code out of any depth; a plain return counts as 0.
int RunProgramToEnd() {
  try {
    RunProgram();
  } catch (const program::ProgramEnd& end) {
    return end.code;
  }
  return 0;
}
