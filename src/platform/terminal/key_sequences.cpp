// SPDX-License-Identifier: MIT
// Sequences are told apart by their grammar first and named by table second
// (key_codes, mouse_reports), so that one a table does not know still ends
// where it ends. Here: where a unit ends, and the decoder that cuts the
// bytes into units, bracketed paste and the line ends of a burst.
#include "platform/terminal/key_sequences.h"

#include <cwchar>

#include "platform/terminal/key_codes.h"
#include "platform/terminal/mouse_reports.h"
#include "platform/utf8.h"

namespace key_sequences {
namespace {

using key_codes::IsDigit;
using keyboard::PcKey;

constexpr char kEsc = 0x1B;
// A CSI longer than this is no key: it is dropped where it stands.
constexpr std::size_t kMaxCsi = 64;

bool IsIntroducer(char c) { return c == '[' || c == 'O' || c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X'; }
bool IsStringIntroducer(char c) { return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X'; }
bool IsFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool IsParameter(unsigned char c) { return c >= 0x30 && c <= 0x3F; }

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

Event CharEvent(char32_t ch) { return {Event::Kind::Char, ch, {}, {}}; }

Event SoftLineEnd() {
  Event end = CharEvent(13);
  end.softLineEnd = true;
  return end;
}

}  // namespace

std::optional<Event> DecodeModifiedKey(std::string_view sequence) { return key_codes::DecodeModifiedKey(sequence); }

std::optional<PcKey> DecodeSequence(std::string_view sequence) { return key_codes::DecodeSequence(sequence); }

std::optional<MouseReport> DecodeMouse(std::string_view sequence) { return mouse_reports::Decode(sequence); }

void Decoder::AddSequence(std::string_view bytes, PcKey key) {
  if (bytes.size() < 2 || bytes[0] != kEsc) return;
  // The keypad's own codes type what is printed on its keys, whatever the
  // description calls them: vt100's names keypad 4-8 and comma F5-F10, keys
  // a VT100 does not have.
  if (bytes.size() == 3 && bytes[1] == 'O' && key_codes::KeypadKey(bytes[2])) return;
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
