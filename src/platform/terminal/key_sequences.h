// SPDX-License-Identifier: MIT
// The bytes a terminal sends, cut into whole events. An escape sequence is
// always consumed whole: a CSI (ESC [ ... final byte 40h-7Eh), an SS3 (ESC O
// and one byte), a string (OSC, DCS, APC, PM, SOS up to ST or BEL), a mouse
// report. Known ones become PC keys; every other one is dropped, so that no
// part of a sequence can ever arrive as Esc followed by characters. Esc alone
// is Esc only when nothing follows it within the wait.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/keyboard.h"

namespace key_sequences {

struct MouseReport {
  int row = 0, column = 0;  // terminal cells, from 1
  int button = 0;           // 0 left, 1 middle, 2 right, 3 none (a release in the old form), 64/65 wheel up/down
  bool press = true;
  bool motion = false;
  bool shift = false, alt = false, ctrl = false;
  bool operator==(const MouseReport&) const = default;
};

struct Event {
  enum class Kind { Char, Key, Mouse } kind = Kind::Char;
  char32_t ch = 0;        // Kind::Char: a typed character, control characters included
  keyboard::PcKey key{};  // Kind::Key
  MouseReport mouse{};    // Kind::Mouse
  // Kind::Char, a line end that ends only a line already typed: one that
  // follows another line end in the same burst (the empty line of a paste),
  // or one that starts a bracketed paste. Nothing else tells it from Enter.
  bool softLineEnd = false;
  bool operator==(const Event&) const = default;
};

// How long a lone Esc waits for what may follow it (by default: ESCDELAY
// may say otherwise), and how long a sequence that has begun, ESC [ and
// ESC O included, waits for its end (bytes of one sequence may come in
// several reads over a slow link; a person cannot type that fast).
constexpr int kEscapeWaitMs = 40;
constexpr int kSequenceWaitMs = 400;
// Bytes that follow a line end within this long came with it, as a paste
// or a terminal's CR LF does; no one types that fast.
constexpr std::chrono::milliseconds kBurst{50};

// A pasted text comes between the marks of bracketed paste; in it a line
// end (CR, LF, CR LF or CR CR) is one Enter, an empty line none, and a line
// end at its start a soft one (it ends the line typed before the paste).
// Outside a paste an LF that follows a CR in the same burst is part of its
// line end, even in another read, and a line end right after another one
// in the same burst is soft.
// Keys in the kitty keyboard protocol's form (CSI code;mods u) and xterm's
// modifyOtherKeys form (CSI 27;mods;code ~) are the plain keys they name,
// with their modifiers: Ctrl+C comes as character 3.
class Decoder {
 public:
  explicit Decoder(bool utf8 = true, int escapeWaitMs = kEscapeWaitMs) : utf8_(utf8), escapeWaitMs_(escapeWaitMs) {}

  // A sequence the terminal's own description names; it wins over the
  // built-in forms. Sequences that do not start with Esc are ignored.
  void AddSequence(std::string_view bytes, keyboard::PcKey key);

  // Appends the events that the bytes complete; an unfinished sequence waits
  // for the next Feed or for Settle. `at` is when the bytes came, on a clock
  // that need only move on while bytes may come.
  void Feed(std::string_view bytes, std::vector<Event>& out, std::chrono::steady_clock::time_point at = {});
  bool Pending() const { return !pending_.empty(); }
  // How long to wait for more bytes before Settle, in milliseconds.
  int WaitMs() const;
  // Nothing more came within the wait: Esc alone is Esc, Esc and one key is
  // Alt with that key, a sequence cut short is dropped.
  void Settle(std::vector<Event>& out);

 private:
  // The length of the event at the start of pending_, 0 if it needs more bytes.
  std::size_t Complete() const;
  void Emit(std::string_view unit, std::vector<Event>& out);

  bool utf8_;
  int escapeWaitMs_;
  bool inPaste_ = false;
  bool pasteLineOpen_ = false;  // in a paste, a character came since the last line end
  bool pasteAtStart_ = false;   // in a paste, nothing came yet
  // Outside a paste: the last unit was a line end (a CR that an LF may
  // complete, or a whole one), which came at lineEndAt_.
  enum class LineEnd { None, Cr, Whole } lineEnd_ = LineEnd::None;
  std::chrono::steady_clock::time_point lineEndAt_{}, now_{};
  std::string pending_;
  std::vector<std::pair<std::string, keyboard::PcKey>> described_;
};

// The PC key a whole sequence stands for (CSI, SS3 or Esc with one
// character), by the built-in tables; nullopt for one to ignore.
std::optional<keyboard::PcKey> DecodeSequence(std::string_view sequence);
// The event of a key in the kitty or the modifyOtherKeys form; nullopt for
// any other sequence, and for a key that is released or that the PC lacks.
std::optional<Event> DecodeModifiedKey(std::string_view sequence);
// A mouse report (X10 or SGR form).
std::optional<MouseReport> DecodeMouse(std::string_view sequence);

}  // namespace key_sequences
