// SPDX-License-Identifier: MIT
// The PC's keys by name, as its BIOS reports them: the characters of the
// keys that type one, and the scan codes of the extended keys (ascii 0),
// with the codes the BIOS gives them under Shift, Ctrl and Alt.
#pragma once
#include <cstdint>

namespace keys {

// Characters.
constexpr uint8_t CtrlD = 4, CtrlF = 6, Backspace = 8, Tab = 9, Enter = 13, Esc = 27;

namespace scan {

constexpr uint8_t Up = 72, Down = 80, Left = 75, Right = 77, Home = 71, End = 79, PgUp = 73, PgDn = 81, Ins = 82,
                  Del = 83, Center = 76;
constexpr uint8_t ShiftTab = 15;
constexpr uint8_t CtrlUp = 141, CtrlDown = 145, CtrlLeft = 115, CtrlRight = 116, CtrlHome = 119, CtrlEnd = 117,
                  CtrlPgUp = 132, CtrlPgDn = 118, CtrlIns = 146, CtrlDel = 147, CtrlCenter = 143;
// Ctrl+2 (and Ctrl+@): the NUL character as a key of its own.
constexpr uint8_t Ctrl2 = 3;
constexpr uint8_t AltUp = 152, AltDown = 160, AltLeft = 155, AltRight = 157, AltHome = 151, AltEnd = 159,
                  AltPgUp = 153, AltPgDn = 161, AltIns = 162, AltDel = 163;
constexpr uint8_t AltEsc = 1, AltBackspace = 14, AltEnter = 28, AltTab = 165, AltMinus = 130, AltEquals = 131;

// F1 .. F12 alone and with Shift, Ctrl, Alt: F1..F10 run in tens, F11 and F12
// came later and sit apart.
constexpr uint8_t F(int n) { return static_cast<uint8_t>(n <= 10 ? 58 + n : 122 + n); }
constexpr uint8_t ShiftF(int n) { return static_cast<uint8_t>(n <= 10 ? 83 + n : 124 + n); }
constexpr uint8_t CtrlF(int n) { return static_cast<uint8_t>(n <= 10 ? 93 + n : 126 + n); }
constexpr uint8_t AltF(int n) { return static_cast<uint8_t>(n <= 10 ? 103 + n : 128 + n); }
constexpr uint8_t F1 = F(1), F2 = F(2), F10 = F(10);

// Alt+1 .. Alt+9, Alt+0: a range of their own, in the keyboard's order.
constexpr uint8_t AltDigit(int digit) { return static_cast<uint8_t>(digit == 0 ? 129 : 119 + digit); }

// The scan code of the main keyboard's key that types this lower-case letter
// or unshifted punctuation mark, which is also what Alt with it gives; 0 for
// the keys whose Alt code is not their own (digits, '-', '=').
constexpr uint8_t OfKey(char c) {
  constexpr uint8_t kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
  switch (c) {
    case '[': return 26;
    case ']': return 27;
    case ';': return 39;
    case '\'': return 40;
    case '`': return 41;
    case '\\': return 43;
    case ',': return 51;
    case '.': return 52;
    case '/': return 53;
    default: return 0;
  }
}

}  // namespace scan
}  // namespace keys
