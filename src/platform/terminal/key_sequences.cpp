// SPDX-License-Identifier: MIT
// Sequences are told apart by their grammar first and named by table second,
// so that one a table does not know still ends where it ends. The tables give
// each terminal key the code the PC's BIOS gives it, the modifiers checked in
// the BIOS's order: Alt, then Ctrl, then Shift.
#include "platform/terminal/key_sequences.h"

#include <array>
#include <cwchar>

#include "platform/pc/keys.h"
#include "platform/terminal/key_names.h"
#include "platform/utf8.h"

namespace key_sequences {
namespace {

using keyboard::Extended;
using keyboard::PcKey;
using keyboard::Plain;

constexpr char kEsc = 0x1B;
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;
// A CSI longer than this is no key: it is dropped where it stands.
constexpr std::size_t kMaxCsi = 64;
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

bool IsIntroducer(char c) { return c == '[' || c == 'O' || c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X'; }
bool IsStringIntroducer(char c) { return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X'; }
bool IsFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool IsParameter(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;  // not a lead byte: taken alone, and dropped
}

// 0: the character needs more bytes.
std::size_t CharLength(std::string_view s, std::size_t at, bool utf8) {
  const auto lead = static_cast<unsigned char>(s[at]);
  if (lead < 0x80 || !utf8) return 1;
  const std::size_t need = Utf8Length(lead);
  for (std::size_t i = 1; i < need; ++i) {
    if (at + i >= s.size()) return 0;
    if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 1;
  }
  return need;
}

std::optional<char32_t> DecodeChar(std::string_view unit, bool utf8) {
  const auto lead = static_cast<unsigned char>(unit[0]);
  if (lead < 0x80) return lead;
  if (!utf8) {
    const wint_t wide = std::btowc(lead);
    if (wide == WEOF) return std::nullopt;
    return static_cast<char32_t>(wide);
  }
  // Overlong forms, surrogates and cut-off sequences are no characters.
  std::size_t at = 0;
  const std::optional<char32_t> ch = utf8::Decode(unit, at);
  if (!ch || at != unit.size()) return std::nullopt;
  return ch;
}

std::size_t CsiLength(std::string_view s) {
  if (s.size() < 3) return 0;
  if (s[2] == '[') return s.size() >= 4 ? 4 : 0;  // the Linux console's ESC [ [ A .. E
  if (s[2] == 'M') return s.size() >= 6 ? 6 : 0;  // an old-style mouse report: three raw bytes follow
  bool digitsOnly = true;
  for (std::size_t j = 2; j < s.size(); ++j) {
    const auto c = static_cast<unsigned char>(s[j]);
    if (IsFinal(c)) return j + 1;
    // rxvt ends its Shift forms with '$', which the grammar calls an intermediate.
    if (c == '$' && digitsOnly && j > 2) return j + 1;
    if (j >= kMaxCsi || !(IsParameter(c) || (c >= 0x20 && c <= 0x2F))) return j;  // malformed: dropped up to here
    digitsOnly = digitsOnly && (IsDigit(static_cast<char>(c)) || c == ';');
  }
  return 0;
}

std::size_t Ss3Length(std::string_view s) {
  for (std::size_t j = 2; j < s.size(); ++j) {
    const auto c = static_cast<unsigned char>(s[j]);
    if (IsDigit(static_cast<char>(c)) || c == ';') continue;
    return IsFinal(c) ? j + 1 : j;
  }
  return 0;
}

std::size_t StringLength(std::string_view s) {
  for (std::size_t j = 2; j < s.size(); ++j) {
    const char c = s[j];
    if (c == 7 || c == 0x18 || c == 0x1A) return j + 1;  // BEL ends it; CAN and SUB cancel it
    if (c == kEsc) {
      if (j + 1 >= s.size()) return 0;
      return s[j + 1] == '\\' ? j + 2 : j;  // an Esc that starts no ST ends the string before it
    }
  }
  return 0;
}

// The length of the whole unit (a character or a sequence) at the start of s;
// 0 when it needs more bytes.
std::size_t UnitLength(std::string_view s, bool utf8) {
  if (s[0] != kEsc) return CharLength(s, 0, utf8);
  if (s.size() < 2) return 0;
  const char c = s[1];
  if (c == '[') return CsiLength(s);
  if (c == 'O') return s.size() < 3 ? 0 : Ss3Length(s);
  if (IsStringIntroducer(c)) return s.size() < 3 ? 0 : StringLength(s);
  if (c == kEsc) {
    // Alt with a key that is itself a sequence (rxvt's ESC ESC [ A).
    const std::size_t inner = UnitLength(s.substr(1), utf8);
    return inner == 0 ? 0 : 1 + inner;
  }
  const std::size_t length = CharLength(s, 1, utf8);
  return length == 0 ? 0 : 1 + length;
}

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

Event SoftLineEnd() {
  Event end = CharEvent(13);
  end.softLineEnd = true;
  return end;
}

// kitty's keypad keys have codes of their own, from 57399 on in this order:
// the keys that type (0-9 . / * - + Enter = ,), then what they are with
// Num Lock off. A keypad key types what is printed on it.
constexpr int kKittyKeypad = 57399;
constexpr char kKittyKeypadChars[] = "0123456789./*-+\r=,";
constexpr int kKittyKeypadMoves[] = {Left, Right, Up, Down, PgUp, PgDn, Home, End, Ins, Del, Center};
constexpr int kKittyKeypadTyping = sizeof kKittyKeypadChars - 1;

}  // namespace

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

std::optional<MouseReport> DecodeMouse(std::string_view s) {
  if (s.size() < 4 || s[0] != kEsc || s[1] != '[') return std::nullopt;
  int b = 0;
  MouseReport m;
  if (s[2] == 'M' && s.size() == 6) {
    b = static_cast<unsigned char>(s[3]) - 32;
    m.column = static_cast<unsigned char>(s[4]) - 32;
    m.row = static_cast<unsigned char>(s[5]) - 32;
    m.press = (b & 3) != 3 || (b & 64) != 0;
  } else if (s[2] == '<' && (s.back() == 'M' || s.back() == 'm')) {
    const std::string_view params = s.substr(3, s.size() - 4);
    for (char c : params)
      if (!IsDigit(c) && c != ';') return std::nullopt;
    const std::vector<int> numbers = Numbers(params);
    if (numbers.size() != 3) return std::nullopt;
    b = numbers[0];
    m.column = numbers[1];
    m.row = numbers[2];
    m.press = s.back() == 'M';
  } else {
    return std::nullopt;
  }
  if (b < 0 || m.row < 1 || m.column < 1) return std::nullopt;
  m.button = (b & 64) ? 64 + (b & 3) : (b & 3);
  m.motion = (b & 32) != 0;
  m.shift = (b & 4) != 0;
  m.alt = (b & 8) != 0;
  m.ctrl = (b & 16) != 0;
  return m;
}

void Decoder::AddSequence(std::string_view bytes, PcKey key) {
  if (bytes.size() < 2 || bytes[0] != kEsc) return;
  // The keypad's own codes type what is printed on its keys, whatever the
  // description calls them: vt100's names keypad 4-8 and comma F5-F10, keys
  // a VT100 does not have.
  if (bytes.size() == 3 && bytes[1] == 'O' && KeypadKey(bytes[2])) return;
  for (const auto& entry : described_)
    if (entry.first == bytes) return;  // the first name given for a sequence stays
  described_.emplace_back(std::string(bytes), key);
}

std::size_t Decoder::Complete() const { return UnitLength(pending_, utf8_); }

void Decoder::Emit(std::string_view unit, std::vector<Event>& out) {
  if (unit == "\x1b[200~" || unit == "\x1b[201~") {
    inPaste_ = unit[4] == '0';
    pasteLineOpen_ = false;
    pasteAtStart_ = inPaste_;
    lineEnd_ = LineEnd::None;
    return;
  }
  const bool lineEnd = unit == "\r" || unit == "\n";
  if (inPaste_) {
    if (lineEnd) {
      if (pasteLineOpen_) out.push_back(CharEvent(13));
      if (!pasteLineOpen_ && pasteAtStart_) out.push_back(SoftLineEnd());
    }
    pasteLineOpen_ = !lineEnd;
    pasteAtStart_ = false;
    if (lineEnd) return;
  } else if (lineEnd) {
    const bool inBurst = lineEnd_ != LineEnd::None && now_ - lineEndAt_ <= kBurst;
    const bool completesCr = lineEnd_ == LineEnd::Cr && unit == "\n";
    lineEnd_ = unit == "\r" ? LineEnd::Cr : LineEnd::Whole;
    lineEndAt_ = now_;
    if (completesCr && inBurst) {
      lineEnd_ = LineEnd::Whole;
      return;
    }
    out.push_back(inBurst ? SoftLineEnd() : CharEvent(static_cast<unsigned char>(unit[0])));
    return;
  } else {
    lineEnd_ = LineEnd::None;
  }
  if (unit[0] != kEsc) {
    if (auto ch = DecodeChar(unit, utf8_)) out.push_back({Event::Kind::Char, *ch, {}, {}});
    return;
  }
  if (unit.size() == 1) {
    out.push_back({Event::Kind::Char, 27, {}, {}});
    return;
  }
  for (const auto& [bytes, key] : described_)
    if (bytes == unit) {
      out.push_back({Event::Kind::Key, 0, key, {}});
      return;
    }
  if (auto mouse = DecodeMouse(unit)) {
    out.push_back({Event::Kind::Mouse, 0, {}, *mouse});
    return;
  }
  if (auto key = DecodeModifiedKey(unit)) {
    out.push_back(*key);
    return;
  }
  // Esc with one character that is not ASCII: Alt with a key the PC lacks.
  if (unit.size() > 2 && unit[1] != '[' && unit[1] != 'O' && unit[1] != kEsc && !IsStringIntroducer(unit[1])) return;
  if (auto key = DecodeSequence(unit)) out.push_back({Event::Kind::Key, 0, *key, {}});
}

void Decoder::Feed(std::string_view bytes, std::vector<Event>& out, std::chrono::steady_clock::time_point at) {
  now_ = at;
  pending_.append(bytes);
  std::size_t done = 0;
  while (done < pending_.size()) {
    const std::size_t length = UnitLength(std::string_view(pending_).substr(done), utf8_);
    if (length == 0) break;
    Emit(std::string_view(pending_).substr(done, length), out);
    done += length;
  }
  pending_.erase(0, done);
}

int Decoder::WaitMs() const {
  // Esc alone may be the Esc key, and Esc with an introducer other than [
  // and O is more likely Alt with a key; ESC [ and ESC O, like the first
  // bytes of a UTF-8 character, have begun a sequence.
  if (pending_.empty() || pending_[0] != kEsc) return kSequenceWaitMs;
  if (pending_.size() == 1) return escapeWaitMs_;
  const char second = pending_[1];
  const bool altWithKey =
      pending_.size() == 2 && second != '[' && second != 'O' && (IsIntroducer(second) || second == kEsc);
  return altWithKey ? escapeWaitMs_ : kSequenceWaitMs;
}

void Decoder::Settle(std::vector<Event>& out) {
  if (pending_.empty()) return;
  // Esc alone, Esc and an introducer (Alt+[ and the like), Esc twice: keys
  // the user typed. Anything longer is a sequence cut short.
  if (pending_[0] == kEsc && pending_.size() <= 2) {
    if (pending_.size() == 1 || pending_[1] == kEsc || IsIntroducer(pending_[1])) Emit(pending_, out);
  }
  pending_.clear();
}

}  // namespace key_sequences
