// SPDX-License-Identifier: MIT
#include "platform/terminal/key_names.h"

#include "platform/cp437.h"

namespace key_names {
namespace {

using keyboard::Extended;
using keyboard::PcKey;
using keyboard::Plain;

// Terminfo's names of the keys a terminal describes, and the PC key of each.
// Only unmodified keys: the modified forms are the same everywhere and come
// from the sequence tables, while terminfo's F13 and up mean different keys
// in different terminals. The keypad's corners (ka1 ...) are left out too:
// in application mode they are the digits of a keypad with Num Lock on.
struct Capability {
  const char* name;
  PcKey key;
};
constexpr Capability kCapabilities[] = {
    {"kcuu1", Extended(72)}, {"kcud1", Extended(80)}, {"kcub1", Extended(75)}, {"kcuf1", Extended(77)},
    {"khome", Extended(71)}, {"kend", Extended(79)},  {"kpp", Extended(73)},   {"knp", Extended(81)},
    {"kich1", Extended(82)}, {"kdch1", Extended(83)}, {"kcbt", Extended(15)},  {"kent", Plain(13)},
    {"kfnd", Extended(71)},  {"kslt", Extended(79)},  {"kf1", Extended(59)},
    {"kf2", Extended(60)},   {"kf3", Extended(61)},   {"kf4", Extended(62)},   {"kf5", Extended(63)},
    {"kf6", Extended(64)},   {"kf7", Extended(65)},   {"kf8", Extended(66)},   {"kf9", Extended(67)},
    {"kf10", Extended(68)},  {"kf11", Extended(133)}, {"kf12", Extended(134)},
};

// Alt+letter scan codes in alphabetical order, Alt+digit 1..9, 0.
constexpr uint8_t kAltLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr uint8_t kAltDigits[10] = {129, 120, 121, 122, 123, 124, 125, 126, 127, 128};

// The other keys with an Alt code: the BIOS gives the key's code whatever
// Shift does, so a shifted character (Alt+! is Alt+1) shares it.
struct AltKey {
  char plain, shifted;
  uint8_t scan;
};
constexpr AltKey kAltKeys[] = {
    {'-', '_', 130}, {'=', '+', 131}, {'[', '{', 26}, {']', '}', 27},  {';', ':', 39}, {'\'', '"', 40},
    {'`', '~', 41},  {'\\', '|', 43}, {',', '<', 51}, {'.', '>', 52},  {'/', '?', 53}, {'!', '!', 120},
    {'@', '@', 121}, {'#', '#', 122}, {'$', '$', 123}, {'%', '%', 124}, {'^', '^', 125}, {'&', '&', 126},
    {'*', '*', 127}, {'(', '(', 128}, {')', ')', 129}, {127, 8, 14},    {13, 10, 28},    {9, 9, 165},
};

}  // namespace

std::optional<PcKey> FromCapability(std::string_view name) {
  for (const Capability& c : kCapabilities)
    if (name == c.name) return c.key;
  return std::nullopt;
}

std::vector<std::string_view> CapabilityNames() {
  std::vector<std::string_view> names;
  for (const Capability& c : kCapabilities) names.push_back(c.name);
  return names;
}

std::optional<PcKey> FromChar(char32_t ch) {
  if (ch == 0) return Extended(3);  // Ctrl+@ is the PC's Ctrl+2
  if (ch == 10 || ch == 13) return Plain(13);
  if (ch == 127 || ch == 8) return Plain(8);
  const auto byte = cp437::FromUnicode(ch);
  if (!byte) return std::nullopt;
  return Plain(*byte);
}

std::optional<PcKey> FromAltChar(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') return Extended(kAltLetters[ch - 'a']);
  if (ch >= 'A' && ch <= 'Z') return Extended(kAltLetters[ch - 'A']);
  if (ch >= '0' && ch <= '9') return Extended(kAltDigits[ch - '0']);
  for (const AltKey& k : kAltKeys)
    if (ch == static_cast<unsigned char>(k.plain) || ch == static_cast<unsigned char>(k.shifted)) return Extended(k.scan);
  return std::nullopt;
}

}  // namespace key_names
