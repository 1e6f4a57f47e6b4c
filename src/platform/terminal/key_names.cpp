// SPDX-License-Identifier: MIT
#include "platform/terminal/key_names.h"

#include "platform/cp437.h"
#include "platform/pc/keys.h"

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
namespace scan = keys::scan;

constexpr Capability kCapabilities[] = {
    {"kcuu1", Extended(scan::Up)},     {"kcud1", Extended(scan::Down)},  {"kcub1", Extended(scan::Left)},
    {"kcuf1", Extended(scan::Right)},  {"khome", Extended(scan::Home)},  {"kend", Extended(scan::End)},
    {"kpp", Extended(scan::PgUp)},     {"knp", Extended(scan::PgDn)},    {"kich1", Extended(scan::Ins)},
    {"kdch1", Extended(scan::Del)},    {"kcbt", Extended(scan::ShiftTab)}, {"kent", Plain(keys::Enter)},
    {"kfnd", Extended(scan::Home)},    {"kslt", Extended(scan::End)},    {"kf1", Extended(scan::F(1))},
    {"kf2", Extended(scan::F(2))},     {"kf3", Extended(scan::F(3))},    {"kf4", Extended(scan::F(4))},
    {"kf5", Extended(scan::F(5))},     {"kf6", Extended(scan::F(6))},    {"kf7", Extended(scan::F(7))},
    {"kf8", Extended(scan::F(8))},     {"kf9", Extended(scan::F(9))},    {"kf10", Extended(scan::F(10))},
    {"kf11", Extended(scan::F(11))},   {"kf12", Extended(scan::F(12))},
};

// The keys with an Alt code beside the letters and digits: the BIOS gives
// the key's code whatever Shift does, so a shifted character (Alt+! is
// Alt+1) shares it.
struct AltKey {
  char plain, shifted;
  uint8_t scan;
};
constexpr AltKey kAltKeys[] = {
    {'-', '_', scan::AltMinus},         {'=', '+', scan::AltEquals},        {'[', '{', scan::OfKey('[')},
    {']', '}', scan::OfKey(']')},       {';', ':', scan::OfKey(';')},       {'\'', '"', scan::OfKey('\'')},
    {'`', '~', scan::OfKey('`')},       {'\\', '|', scan::OfKey('\\')},   {',', '<', scan::OfKey(',')},
    {'.', '>', scan::OfKey('.')},       {'/', '?', scan::OfKey('/')},       {'!', '!', scan::AltDigit(1)},
    {'@', '@', scan::AltDigit(2)},      {'#', '#', scan::AltDigit(3)},      {'$', '$', scan::AltDigit(4)},
    {'%', '%', scan::AltDigit(5)},      {'^', '^', scan::AltDigit(6)},      {'&', '&', scan::AltDigit(7)},
    {'*', '*', scan::AltDigit(8)},      {'(', '(', scan::AltDigit(9)},      {')', ')', scan::AltDigit(0)},
    {127, 8, scan::AltBackspace},       {13, 10, scan::AltEnter},           {9, 9, scan::AltTab},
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
  if (ch == 0) return Extended(scan::Ctrl2);  // Ctrl+@
  if (ch == 10 || ch == 13) return Plain(keys::Enter);
  if (ch == 127 || ch == 8) return Plain(keys::Backspace);
  const auto byte = cp437::FromUnicode(ch);
  if (!byte) return std::nullopt;
  return Plain(*byte);
}

std::optional<PcKey> FromAltChar(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') return Extended(scan::OfKey(static_cast<char>(ch)));
  if (ch >= 'A' && ch <= 'Z') return Extended(scan::OfKey(static_cast<char>(ch - 'A' + 'a')));
  if (ch >= '0' && ch <= '9') return Extended(scan::AltDigit(static_cast<int>(ch - '0')));
  for (const AltKey& k : kAltKeys)
    if (ch == static_cast<unsigned char>(k.plain) || ch == static_cast<unsigned char>(k.shifted)) return Extended(k.scan);
  return std::nullopt;
}

}  // namespace key_names
