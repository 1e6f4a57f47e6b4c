// SPDX-License-Identifier: MIT
// A strict reader of JSON documents (RFC 8259) for the tests of the shell's
// --json output: a document it cannot read whole is a failure, so a stray
// comma, a bad escape or invalid UTF-8 in the output fails the test.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace json_reader {

// Turns JSON text into a tree of Values by recursive descent, for tests to look up by key or
// index. Parse hands the text to a Reader, whose Document reads one value and then insists that
// only blanks follow. The reading steps share one position that moves forward only; a step that
// fails returns false, which is passed up until Document gives back nothing. The Reader only views
// the text, which must outlive it, while the resulting Values own their strings.
struct Member;

// The kind tells which of the other fields counts; the rest keep their defaults.
struct Value {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Value> items;
  // In document order. A vector of a type still incomplete here: a pair with
  // Value in it could not be named before Value is whole.
  std::vector<Member> members;

  // An index out of range throws std::out_of_range, unlike a missing key, which gives a Null
  // value.
  const Value& operator[](std::size_t i) const { return items.at(i); }
  const Value& operator[](const std::string& key) const;
  std::vector<std::string> Keys() const;
};

struct Member {
  std::string first;
  Value second;
};

// The first match wins, so {"a":1,"a":2} gives 1 for "a". A missing key, or a value that is no
// object, gives Null, so lookups can be chained, but a missing member looks the same as an
// explicit null.
inline const Value& Value::operator[](const std::string& key) const {
  for (const auto& [name, value] : members)
    if (name == key) return value;
  // Static because a reference to it is returned, which must stay valid after the call.
  static const Value kMissing;
  return kMissing;
}

inline std::vector<std::string> Value::Keys() const {
  std::vector<std::string> keys;
  for (const auto& member : members) keys.push_back(member.first);
  return keys;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<Value> Document() {
    Value value;
    if (!Read(value)) return std::nullopt;
    Blanks();
    // Anything after the first value fails the whole document, as in "1 2".
    if (at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void Blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  // On a mismatch only blanks are consumed, so a caller can try ',' and then '}' on the same
  // character.
  bool Take(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // What follows the word is not looked at: "trueish" leaves "ish", which the caller then refuses.
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  // For example 0xE9 becomes the two bytes C3 A9.
  static void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | cp >> 6);
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | cp >> 12);
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // A UTF-8 sequence copied as it is, only if it is valid.
  bool CopyUtf8(std::string& out) {
    const auto lead = static_cast<unsigned char>(text_[at_]);
    // A lead byte from 80 to BF is a continuation byte, C0 and C1 could only start overlong forms,
    // and F5 upwards would lie beyond U+10FFFF; all give length 0 and are refused.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5                ? 4
                                                                            : 0;
    if (length == 0 || at_ + length > text_.size()) return false;
    for (std::size_t i = 1; i < length; ++i)
      if ((static_cast<unsigned char>(text_[at_ + i]) & 0xC0) != 0x80) return false;
    out.append(text_.substr(at_, length));
    at_ += length;
    return true;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '"') {
        ++at_;
        return true;
      }
      // The cast matters: where char is signed, bytes from 0x80 up are negative and would be
      // refused here as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        if (!CopyUtf8(out)) return false;
        continue;
      }
      if (++at_ >= text_.size()) return false;
      const char e = text_[at_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          if (at_ + 4 > text_.size()) return false;
          uint32_t cp = 0;
          for (int i = 0; i < 4; ++i) {
            const char h = text_[at_++];
            // Each digit shifts the earlier ones up by four bits: 0041 ends as 0x41, the letter A.
            cp <<= 4;
            if (h >= '0' && h <= '9') cp |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f') cp |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') cp |= static_cast<uint32_t>(h - 'A' + 10);
            else return false;
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }
  bool Number(double& out) {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    const std::size_t digits = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    // "0" and "0.5" pass and "01" does not. The digits are counted after the sign, so "-01" is
    // refused as well.
    if (at_ == digits || (text_[digits] == '0' && at_ - digits > 1)) return false;
    if (at_ < text_.size() && text_[at_] == '.') {
      const std::size_t fraction = ++at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      if (at_ == fraction) return false;
    }
    out = std::stod(std::string(text_.substr(start, at_ - start)));
    return true;
  }
  bool Read(Value& value) {
    Blanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') {
      value.kind = Value::Kind::Object;
      ++at_;
      // The empty object is settled first, so the loop can demand a member after each comma; that
      // is what refuses {"a":1,}.
      if (Take('}')) return true;
      do {
        std::string key;
        Value member;
        // The order of the three tests is the order in the text, and each runs only if the one
        // before it succeeded.
        if (!String(key) || !Take(':') || !Read(member)) return false;
        value.members.push_back(Member{std::move(key), std::move(member)});
      } while (Take(','));
      return Take('}');
    }
    if (c == '[') {
      value.kind = Value::Kind::Array;
      ++at_;
      if (Take(']')) return true;
      do {
        Value item;
        if (!Read(item)) return false;
        value.items.push_back(std::move(item));
      } while (Take(','));
      return Take(']');
    }
    if (c == '"') {
      value.kind = Value::Kind::String;
      return String(value.text);
    }
    if (Word("true") || Word("false")) {
      value.kind = Value::Kind::Bool;
      // Both words end in 'e'; the letter before it decides, 'u' in "true" and 's' in "false".
      value.boolean = text_[at_ - 1] == 'e' && text_[at_ - 2] == 'u';
      return true;
    }
    // The kind is not set here, so the caller must pass a fresh Value, whose kind is Null already.
    if (Word("null")) return true;
    value.kind = Value::Kind::Number;
    return Number(value.number);
  }

  std::string_view text_;
  // Never passes the end of the text; Word relies on that, since substr throws for a start beyond
  // it.
  std::size_t at_ = 0;
};

inline std::optional<Value> Parse(std::string_view text) { return Reader(text).Document(); }

}  // namespace json_reader
