// Line input with echo. The previous line is kept so that Ctrl+D and Ctrl+F
// can type its characters again, as the PC's line editor does.
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"

namespace console {
namespace {

constexpr std::size_t kMaxLine = 126;
constexpr uint8_t kBackspace = 8, kEnter = 13, kEsc = 27, kCtrlD = 4, kCtrlF = 6;

std::string previous_line;

void Append(std::string& line, uint8_t ch) {
  if (line.size() >= kMaxLine) return;
  line.push_back(static_cast<char>(ch));
  Write(std::string_view(reinterpret_cast<const char*>(&ch), 1));
}

void EraseLast(std::string& line) {
  line.pop_back();
  Write("\b \b");
}

std::optional<std::string> ReadLineWith(bool escapeLeaves) {
  std::string line;
  for (;;) {
    const uint8_t ch = keyboard::ReadKey();
    if (ch == 0) {
      keyboard::ReadKey();  // an extended key has no place in a typed line
      continue;
    }
    if (ch == kEnter) break;
    if (ch == kBackspace) {
      if (!line.empty()) EraseLast(line);
    } else if (ch == kEsc) {
      if (line.empty() && escapeLeaves) return std::nullopt;
      while (!line.empty()) EraseLast(line);
    } else if (ch == kCtrlD) {
      if (line.size() < previous_line.size()) Append(line, static_cast<uint8_t>(previous_line[line.size()]));
    } else if (ch == kCtrlF) {
      while (line.size() < previous_line.size() && line.size() < kMaxLine)
        Append(line, static_cast<uint8_t>(previous_line[line.size()]));
    } else if (ch >= 32 && ch != 127) {
      Append(line, ch);
    }
  }
  WriteLine();
  previous_line = line;
  return line;
}

}  // namespace

std::string ReadLine() { return *ReadLineWith(false); }

std::optional<std::string> ReadLineOrEscape() { return ReadLineWith(true); }

void ResetLineInput() { previous_line.clear(); }

}  // namespace console
