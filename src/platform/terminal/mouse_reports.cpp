// SPDX-License-Identifier: MIT
// The button byte says which button, whether it moved or went up, and the
// modifiers held; rows and columns count from 1.
#include "platform/terminal/mouse_reports.h"

#include <vector>

#include "platform/terminal/key_codes.h"

namespace mouse_reports {

using key_sequences::MouseReport;

namespace {
// Brings both report forms down to one button number and a position, then unpacks that number's
// bits in a tail they share.
constexpr char kEsc = 0x1B;
}  // namespace

std::optional<MouseReport> Decode(std::string_view s) {
  if (s.size() < 4 || s[0] != kEsc || s[1] != '[') return std::nullopt;
  int b = 0;
  MouseReport m;
  if (s[2] == 'M' && s.size() == 6) {
    // Each raw byte is its value plus 32, so byte 33 is column 1. The cast keeps bytes above 127
    // from turning negative.
    b = static_cast<unsigned char>(s[3]) - 32;
    m.column = static_cast<unsigned char>(s[4]) - 32;
    m.row = static_cast<unsigned char>(s[5]) - 32;
    // Low bits 3 mean a release here, except with bit 64, the wheel's, set.
    m.press = (b & 3) != 3 || (b & 64) != 0;
  } else if (s[2] == '<' && (s.back() == 'M' || s.back() == 'm')) {
    const std::string_view params = s.substr(3, s.size() - 4);
    for (char c : params)
      if (!key_codes::IsDigit(c) && c != ';') return std::nullopt;
    const std::vector<int> numbers = key_codes::Numbers(params);
    if (numbers.size() != 3) return std::nullopt;
    b = numbers[0];
    m.column = numbers[1];
    m.row = numbers[2];
    m.press = s.back() == 'M';
  } else {
    return std::nullopt;
  }
  if (b < 0 || m.row < 1 || m.column < 1) return std::nullopt;
  // For example, 20 is 16 + 4: button 0 with Ctrl and Shift; 65 stays 65, wheel down.
  m.button = (b & 64) ? 64 + (b & 3) : (b & 3);
  m.motion = (b & 32) != 0;
  m.shift = (b & 4) != 0;
  m.alt = (b & 8) != 0;
  m.ctrl = (b & 16) != 0;
  return m;
}

}  // namespace mouse_reports
