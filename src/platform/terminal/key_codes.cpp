// SPDX-License-Identifier: MIT
// The tables give each terminal key the code the PC's BIOS gives it, the
// modifiers checked in the BIOS's order: Alt, then Ctrl, then Shift.
#include "platform/terminal/key_codes.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/pc/keys.h"
#include "platform/terminal/key_names.h"

namespace key_codes {

using key_sequences::Event;

namespace {

using keyboard::Extended;
using keyboard::PcKey;
using keyboard::Plain;

constexpr char kEsc = 0x1B;
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;
constexpr int kReleased = 3;  // the kitty protocol's event type of a release

enum KeyId { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, Center, F1 };

struct Codes {
  uint8_t plain, shift, ctrl, alt;  // 0: the PC has no code for it
};

namespace scan = keys::scan;

constexpr Codes FunctionCodes(int n) { return {scan::F(n), scan::ShiftF(n), scan::CtrlF(n), scan::AltF(n)}; }

constexpr std::array<Codes, F1 + 12> kCodes = {{
    {scan::Up, scan::Up, scan::CtrlUp, scan::AltUp},
    {scan::Down, scan::Down, scan::CtrlDown, scan::AltDown},
    {scan::Left, scan::Left, scan::CtrlLeft, scan::AltLeft},
    {scan::Right, scan::Right, scan::CtrlRight, scan::AltRight},
    {scan::Home, scan::Home, scan::CtrlHome, scan::AltHome},
    {scan::End, scan::End, scan::CtrlEnd, scan::AltEnd},
    {scan::PgUp, scan::PgUp, scan::CtrlPgUp, scan::AltPgUp},
    {scan::PgDn, scan::PgDn, scan::CtrlPgDn, scan::AltPgDn},
    {scan::Ins, scan::Ins, scan::CtrlIns, scan::AltIns},
    {scan::Del, scan::Del, scan::CtrlDel, scan::AltDel},
    {scan::Center, scan::Center, scan::CtrlCenter, 0},
    FunctionCodes(1), FunctionCodes(2), FunctionCodes(3), FunctionCodes(4), FunctionCodes(5), FunctionCodes(6),
    FunctionCodes(7), FunctionCodes(8), FunctionCodes(9), FunctionCodes(10), FunctionCodes(11), FunctionCodes(12),
}};

std::optional<PcKey> Code(int id, int mods) {
  const Codes& c = kCodes[static_cast<std::size_t>(id)];
  uint8_t code = c.plain;
  if (mods & (kAlt | kMeta)) {
    code = c.alt;
  } else if (mods & kCtrl) {
    code = c.ctrl;
  } else if (mods & kShift) {
    code = c.shift;
  }
  if (code == 0) return std::nullopt;
  return Extended(code);
}

// xterm's modifier parameter is 1 plus the modifier bits.
int ModsOf(const std::vector<int>& numbers, std::size_t index) {
  if (numbers.size() <= index || numbers[index] < 1) return 0;
  return numbers[index] - 1;
}

std::optional<int> CursorKey(char final) {
  switch (final) {
    case 'A': return Up;
    case 'B': return Down;
    case 'C': return Right;
    case 'D': return Left;
    case 'H': return Home;
    case 'F': return End;
    case 'E': case 'G': return Center;
    default: return std::nullopt;
  }
}

std::optional<int> FunctionKey(char final) {
  if (final >= 'P' && final <= 'S') return F1 + (final - 'P');
  return std::nullopt;
}

// The VT220 numbers of ESC [ n ~ and the key each stands for; 25..34 are
// the Shift+F3..F10 of rxvt and the Linux console.
struct Tilde {
  int number, id, mods;
};
constexpr Tilde kTildes[] = {
    {1, Home, 0},      {2, Ins, 0},        {3, Del, 0},        {4, End, 0},        {5, PgUp, 0},
    {6, PgDn, 0},      {7, Home, 0},       {8, End, 0},        {11, F1, 0},        {12, F1 + 1, 0},
    {13, F1 + 2, 0},   {14, F1 + 3, 0},    {15, F1 + 4, 0},    {17, F1 + 5, 0},    {18, F1 + 6, 0},
    {19, F1 + 7, 0},   {20, F1 + 8, 0},    {21, F1 + 9, 0},    {23, F1 + 10, 0},   {24, F1 + 11, 0},
    {25, F1 + 2, kShift}, {26, F1 + 3, kShift}, {28, F1 + 4, kShift}, {29, F1 + 5, kShift},
    {31, F1 + 6, kShift}, {32, F1 + 7, kShift}, {33, F1 + 8, kShift}, {34, F1 + 9, kShift},
};

// kitty adds an event type to a legacy key's modifier field (CSI 1;1:2 A is
// a held arrow): a press or a repeat is the key, a release none. The
// parameters without it; nullopt for a release or a colon anywhere else.
std::optional<std::string> WithoutEventType(std::string_view params) {
  std::string plain;
  int field = 0;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i] == ';') ++field;
    if (params[i] != ':') {
      plain += params[i];
      continue;
    }
    int event = 0;
    std::size_t end = i + 1;
    for (; end < params.size() && IsDigit(params[end]); ++end)
      if (event < 1000) event = event * 10 + (params[end] - '0');
    if (field != 1 || event == kReleased || (end < params.size() && params[end] != ';')) return std::nullopt;
    i = end - 1;
  }
  return plain;
}

std::optional<PcKey> DecodeCsi(std::string_view body) {
  if (body.size() == 2 && body[0] == '[') {
    if (body[1] >= 'A' && body[1] <= 'E') return Code(F1 + (body[1] - 'A'), 0);
    return std::nullopt;
  }
  const char final = body.back();
  const std::optional<std::string> withoutEvent = WithoutEventType(body.substr(0, body.size() - 1));
  if (!withoutEvent) return std::nullopt;
  const std::string_view params = *withoutEvent;
  for (char c : params)
    if (!IsDigit(c) && c != ';') return std::nullopt;  // private forms, replies, intermediates: no keys
  const std::vector<int> numbers = Numbers(params);
  if (auto id = CursorKey(final)) {
    if (numbers.size() > 2 || (!numbers.empty() && numbers[0] != 1)) return std::nullopt;
    return Code(*id, ModsOf(numbers, 1));
  }
  if (auto id = FunctionKey(final)) {
    if (numbers.size() > 2 || (!numbers.empty() && numbers[0] != 1)) return std::nullopt;
    return Code(*id, ModsOf(numbers, 1));
  }
  if (final == 'Z' && numbers.empty()) return Extended(scan::ShiftTab);
  if (final >= 'a' && final <= 'd' && numbers.empty()) return Code(*CursorKey(static_cast<char>(final - 32)), kShift);
  int rxvtMods = -1;
  switch (final) {
    case '~': rxvtMods = 0; break;
    case '$': rxvtMods = kShift; break;
    case '^': rxvtMods = kCtrl; break;
    case '@': rxvtMods = kCtrl | kShift; break;
    default: return std::nullopt;
  }
  if (numbers.empty() || numbers.size() > 2) return std::nullopt;
  for (const Tilde& t : kTildes)
    if (t.number == numbers[0]) return Code(t.id, t.mods | rxvtMods | ModsOf(numbers, 1));
  return std::nullopt;  // bracketed paste marks (200, 201) among them
}

std::optional<PcKey> DecodeSs3(std::string_view body) {
  const char final = body.back();
  const std::vector<int> numbers = Numbers(body.substr(0, body.size() - 1));
  if (auto key = KeypadKey(final)) return key;
  // An old xterm puts the modifier parameter alone: ESC O 5 A.
  const int mods = numbers.empty() ? 0 : ModsOf(numbers, numbers.size() - 1);
  if (auto id = CursorKey(final)) return Code(*id, mods);
  if (auto id = FunctionKey(final)) return Code(*id, mods);
  if (final >= 'a' && final <= 'd') return Code(*CursorKey(static_cast<char>(final - 32)), kCtrl);  // rxvt's Ctrl forms
  return std::nullopt;
}

// Alt with a key that came as a sequence of its own.
std::optional<PcKey> WithAlt(PcKey key) {
  if (key.ascii != 0) return std::nullopt;
  for (std::size_t id = 0; id < kCodes.size(); ++id)
    if (kCodes[id].plain == key.scan || kCodes[id].shift == key.scan || kCodes[id].ctrl == key.scan)
      return Code(static_cast<int>(id), kAlt);
  return std::nullopt;
}

// A CSI's parameters as fields (split at ';') of sub-fields (split at ':');
// nullopt when they hold anything else.
std::optional<std::vector<std::vector<int>>> Fields(std::string_view params) {
  std::vector<std::vector<int>> fields(1, std::vector<int>(1, 0));
  for (char c : params) {
    if (c == ';') {
      fields.emplace_back(1, 0);
    } else if (c == ':') {
      fields.back().push_back(0);
    } else if (IsDigit(c)) {
      int& n = fields.back().back();
      if (n < 1000000) n = n * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return fields;
}

constexpr int kKittyMeta = 32;  // kitty's Meta; its 8 is Super, which xterm calls Meta

Event CharEvent(char32_t ch) { return {Event::Kind::Char, ch, {}, {}}; }

// kitty's keypad keys have codes of their own, from 57399 on in this order:
// the keys that type (0-9 . / * - + Enter = ,), then what they are with
// Num Lock off. A keypad key types what is printed on it.
constexpr int kKittyKeypad = 57399;
constexpr char kKittyKeypadChars[] = "0123456789./*-+\r=,";
constexpr int kKittyKeypadMoves[] = {Left, Right, Up, Down, PgUp, PgDn, Home, End, Ins, Del, Center};
constexpr int kKittyKeypadTyping = sizeof kKittyKeypadChars - 1;

}  // namespace

std::vector<int> Numbers(std::string_view params) {
  std::vector<int> numbers;
  int n = 0;
  bool any = false;
  for (char c : params) {
    if (c == ';') {
      numbers.push_back(any ? n : 1);
      n = 0;
      any = false;
    } else if (n < 100000) {
      n = n * 10 + (c - '0');
      any = true;
    }
  }
  if (any || !numbers.empty()) numbers.push_back(any ? n : 1);
  return numbers;
}

// The keypad in application mode gives what the PC's keypad gives with Num Lock on.
std::optional<PcKey> KeypadKey(char final) {
  if (final >= 'p' && final <= 'y') return Plain(static_cast<uint8_t>('0' + (final - 'p')));
  switch (final) {
    case 'k': return Plain('+');
    case 'm': return Plain('-');
    case 'j': return Plain('*');
    case 'o': return Plain('/');
    case 'n': return Plain('.');
    case 'l': return Plain(',');
    case 'X': return Plain('=');
    case 'M': return Plain(keys::Enter);
    default: return std::nullopt;
  }
}

std::optional<Event> DecodeModifiedKey(std::string_view s) {
  if (s.size() < 4 || s[0] != kEsc || s[1] != '[' || (s.back() != 'u' && s.back() != '~')) return std::nullopt;
  const auto fields = Fields(s.substr(2, s.size() - 3));
  if (!fields) return std::nullopt;
  int code = 0, modifiers = 1, event = 1;
  if (s.back() == 'u') {
    code = (*fields)[0][0];
    if (fields->size() > 1) {
      modifiers = (*fields)[1][0];
      if ((*fields)[1].size() > 1) event = (*fields)[1][1];
    }
  } else {
    if (fields->size() != 3 || (*fields)[0][0] != 27) return std::nullopt;
    modifiers = (*fields)[1][0];
    code = (*fields)[2][0];
  }
  if (code <= 0 || event == kReleased) return std::nullopt;
  // Caps Lock and Num Lock (64, 128) change nothing the character does not say.
  const int mods = (modifiers > 0 ? modifiers - 1 : 0) & (kShift | kAlt | kCtrl | kMeta | kKittyMeta);
  const int keypad = code - kKittyKeypad;
  if (s.back() == 'u' && keypad >= kKittyKeypadTyping &&
      keypad < kKittyKeypadTyping + static_cast<int>(std::size(kKittyKeypadMoves))) {
    const auto key = Code(kKittyKeypadMoves[keypad - kKittyKeypadTyping], mods);
    if (!key) return std::nullopt;
    return Event{Event::Kind::Key, 0, *key, {}};
  }
  if (s.back() == 'u' && keypad >= 0 && keypad < kKittyKeypadTyping) code = kKittyKeypadChars[keypad];
  auto ch = static_cast<char32_t>(code);
  if ((mods & kShift) && ch >= 'a' && ch <= 'z') ch -= 32;
  if (mods & (kAlt | kMeta | kKittyMeta)) {
    if (ch == keys::Esc) return Event{Event::Kind::Key, 0, Extended(scan::AltEsc), {}};
    if (auto key = key_names::FromAltChar(ch)) return Event{Event::Kind::Key, 0, *key, {}};
    return std::nullopt;
  }
  if (mods & kCtrl) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return CharEvent(ch & 0x1F);
    if (ch == ' ' || ch == '@' || ch == '2') return CharEvent(0);
    if (ch == '[' || ch == '\\' || ch == ']' || ch == '^' || ch == '_') return CharEvent(ch & 0x1F);
    if (ch == keys::Esc || ch == keys::Enter || ch == keys::Tab || ch == 127) return CharEvent(ch);
    return std::nullopt;
  }
  return CharEvent(ch);
}

std::optional<PcKey> DecodeSequence(std::string_view sequence) {
  if (sequence.size() < 2 || sequence[0] != kEsc) return std::nullopt;
  if (sequence[1] == '[' && sequence.size() >= 3) return DecodeCsi(sequence.substr(2));
  if (sequence[1] == 'O' && sequence.size() >= 3) return DecodeSs3(sequence.substr(2));
  if (sequence.size() == 2) {
    if (sequence[1] == kEsc) return Extended(scan::AltEsc);
    return key_names::FromAltChar(static_cast<unsigned char>(sequence[1]));
  }
  if (sequence[1] == kEsc) {
    if (auto inner = DecodeSequence(sequence.substr(1))) return WithAlt(*inner);
  }
  return std::nullopt;
}

}  // namespace key_codes
