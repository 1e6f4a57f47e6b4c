// SPDX-License-Identifier: MIT
#include "platform/terminal/key_sequences.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/terminal/terminfo.h"

namespace {

using keyboard::Extended;
using keyboard::PcKey;
using keyboard::Plain;
using key_sequences::Decoder;
using key_sequences::Event;

Event Key(PcKey key) { return {Event::Kind::Key, 0, key, {}}; }
Event Char(char32_t ch) { return {Event::Kind::Char, ch, {}, {}}; }

std::string Show(const std::vector<Event>& events) {
  std::string out;
  for (const Event& e : events) {
    if (e.kind == Event::Kind::Char) out += "char " + std::to_string(e.ch) + (e.softLineEnd ? " soft; " : "; ");
    if (e.kind == Event::Kind::Key)
      out += "key " + std::to_string(e.key.ascii) + "/" + std::to_string(e.key.scan) + "; ";
    if (e.kind == Event::Kind::Mouse) out += "mouse; ";
  }
  return out;
}

// Everything the bytes give, with the wait run out at the end.
std::vector<Event> DecodeAll(std::string_view bytes) {
  Decoder decoder;
  std::vector<Event> events;
  decoder.Feed(bytes, events);
  decoder.Settle(events);
  return events;
}

struct SequenceCase {
  const char* name;
  std::string bytes;
  std::vector<Event> events;  // empty: ignored
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class Sequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(Sequences, DecodeWhole) {
  const SequenceCase& c = GetParam();
  const std::vector<Event> events = DecodeAll(c.bytes);
  EXPECT_EQ(events, c.events) << Show(events);
  // The same bytes one at a time give the same, and a key after them is
  // still itself: nothing of the sequence is left over.
  Decoder decoder;
  std::vector<Event> split;
  for (char b : c.bytes) decoder.Feed(std::string_view(&b, 1), split);
  decoder.Settle(split);
  decoder.Feed("7", split);
  std::vector<Event> wanted = c.events;
  wanted.push_back(Char('7'));
  EXPECT_EQ(split, wanted) << Show(split);
}

const SequenceCase kSequences[] = {
    // Cursor keys, normal and application mode, xterm's modifiers.
    {"NormalUp", "\x1b[A", {Key(Extended(72))}},
    {"NormalDown", "\x1b[B", {Key(Extended(80))}},
    {"ApplicationRight", "\x1bOC", {Key(Extended(77))}},
    {"ApplicationLeft", "\x1bOD", {Key(Extended(75))}},
    {"ShiftUpIsUp", "\x1b[1;2A", {Key(Extended(72))}},
    {"AltUp", "\x1b[1;3A", {Key(Extended(152))}},
    {"CtrlLeft", "\x1b[1;5D", {Key(Extended(115))}},
    {"CtrlShiftRight", "\x1b[1;6C", {Key(Extended(116))}},
    {"AltCtrlDownTakesAlt", "\x1b[1;7B", {Key(Extended(160))}},
    {"OldXtermCtrlUp", "\x1bO5A", {Key(Extended(141))}},
    {"RxvtShiftUp", "\x1b[a", {Key(Extended(72))}},
    {"RxvtCtrlDown", "\x1bOb", {Key(Extended(145))}},
    {"RxvtAltLeft", "\x1b\x1b[D", {Key(Extended(155))}},
    // Home, End, Ins, Del, PgUp, PgDn in their forms.
    {"XtermHome", "\x1b[H", {Key(Extended(71))}},
    {"XtermEndApplication", "\x1bOF", {Key(Extended(79))}},
    {"Vt220Home", "\x1b[1~", {Key(Extended(71))}},
    {"Vt220Insert", "\x1b[2~", {Key(Extended(82))}},
    {"Vt220Delete", "\x1b[3~", {Key(Extended(83))}},
    {"Vt220End", "\x1b[4~", {Key(Extended(79))}},
    {"PageUp", "\x1b[5~", {Key(Extended(73))}},
    {"PageDown", "\x1b[6~", {Key(Extended(81))}},
    {"RxvtHome", "\x1b[7~", {Key(Extended(71))}},
    {"RxvtEnd", "\x1b[8~", {Key(Extended(79))}},
    {"CtrlPageUp", "\x1b[5;5~", {Key(Extended(132))}},
    {"RxvtCtrlHome", "\x1b[7^", {Key(Extended(119))}},
    {"AltDelete", "\x1b[3;3~", {Key(Extended(163))}},
    {"KeypadCentre", "\x1b[E", {Key(Extended(76))}},
    // Function keys.
    {"XtermF1", "\x1bOP", {Key(Extended(59))}},
    {"XtermF4", "\x1bOS", {Key(Extended(62))}},
    {"PuttyF1", "\x1b[11~", {Key(Extended(59))}},
    {"PuttyF5", "\x1b[15~", {Key(Extended(63))}},
    {"F6", "\x1b[17~", {Key(Extended(64))}},
    {"F10", "\x1b[21~", {Key(Extended(68))}},
    {"F11", "\x1b[23~", {Key(Extended(133))}},
    {"F12", "\x1b[24~", {Key(Extended(134))}},
    {"LinuxF1", "\x1b[[A", {Key(Extended(59))}},
    {"LinuxF5", "\x1b[[E", {Key(Extended(63))}},
    {"Vt220F13IsShiftF3", "\x1b[25~", {Key(Extended(86))}},
    {"ShiftF1", "\x1b[1;2P", {Key(Extended(84))}},
    {"CtrlF2", "\x1b[1;5Q", {Key(Extended(95))}},
    {"AltF10", "\x1b[21;3~", {Key(Extended(113))}},
    {"ShiftF12", "\x1b[24;2~", {Key(Extended(136))}},
    {"RxvtShiftF11", "\x1b[23$", {Key(Extended(135))}},
    {"RxvtCtrlF1", "\x1b[11^", {Key(Extended(94))}},
    {"OldXtermShiftF1", "\x1bO2P", {Key(Extended(84))}},
    {"ShiftTab", "\x1b[Z", {Key(Extended(15))}},
    // The application keypad: the digits and signs of a keypad with Num Lock on.
    {"Keypad0", "\x1bOp", {Key(Plain('0'))}},
    {"Keypad2", "\x1bOr", {Key(Plain('2'))}},
    {"Keypad9", "\x1bOy", {Key(Plain('9'))}},
    {"KeypadPlus", "\x1bOk", {Key(Plain('+'))}},
    {"KeypadMinus", "\x1bOm", {Key(Plain('-'))}},
    {"KeypadTimes", "\x1bOj", {Key(Plain('*'))}},
    {"KeypadDivide", "\x1bOo", {Key(Plain('/'))}},
    {"KeypadPoint", "\x1bOn", {Key(Plain('.'))}},
    {"KeypadEnter", "\x1bOM", {Key(Plain(13))}},
    // Alt with a key.
    {"AltX", "\x1bx", {Key(Extended(45))}},
    {"AltShiftX", "\x1bX", {Key(Extended(45))}},
    {"AltBackslash", "\x1b\\", {Key(Extended(43))}},
    {"AltPoint", "\x1b.", {Key(Extended(52))}},
    {"AltMinus", "\x1b-", {Key(Extended(130))}},
    {"AltEquals", "\x1b=", {Key(Extended(131))}},
    {"AltBracketAlone", "\x1b[", {Key(Extended(26))}},
    {"AltOAlone", "\x1bO", {Key(Extended(24))}},
    {"AltPAlone", "\x1bP", {Key(Extended(25))}},
    {"AltEsc", "\x1b\x1b", {Key(Extended(1))}},
    {"AltWithoutACodeIsIgnored", "\x1b\x01", {}},
    {"AltSpaceIsIgnored", "\x1b ", {}},
    {"AltWithANonAsciiLetterIsIgnored", "\x1b\xc3\xa9", {}},
    // Sequences without a PC key: gone without a trace.
    {"Vt220F13Unknown", "\x1b[200~", {}},
    {"PasteEnd", "\x1b[201~", {}},
    {"FocusIn", "\x1b[I", {}},
    {"CursorReport", "\x1b[12;40R", {}},
    {"PrivateReply", "\x1b[?62;1c", {}},
    {"UnknownTilde", "\x1b[99~", {}},
    {"UnknownSs3", "\x1bOz", {}},
    {"TitleReply", "\x1b]l title\x1b\\", {}},
    {"OscByBell", "\x1b]11;rgb:0000/0000/0000\x07", {}},
    {"Dcs", "\x1bP1$r0m\x1b\\", {}},
    {"KittyGraphicsReply", "\x1b_Gi=1;OK\x1b\\", {}},
    // The kitty keyboard protocol's and modifyOtherKeys' forms: the plain key
    // with its modifiers, so that Esc leaves and Ctrl+C quits.
    {"KittyEsc", "\x1b[27u", {Char(27)}},
    {"KittyCtrlC", "\x1b[99;5u", {Char(3)}},
    {"KittyCtrlA", "\x1b[97;5u", {Char(1)}},
    {"KittyCtrlBackslash", "\x1b[92;5u", {Char(28)}},
    {"KittyEnter", "\x1b[13u", {Char(13)}},
    {"KittyShiftA", "\x1b[97;2u", {Char('A')}},
    {"KittyAltX", "\x1b[120;3u", {Key(Extended(45))}},
    {"KittyCapsLockChangesNothing", "\x1b[99;69u", {Char(3)}},
    {"KittyAlternateKeysAreIgnored", "\x1b[99:67;5u", {Char(3)}},
    {"KittyReleaseIsNoKey", "\x1b[99;5:3u", {}},
    {"KittyCtrlDigitHasNoPcKey", "\x1b[49;5u", {}},
    {"ModifyOtherKeysEsc", "\x1b[27;1;27~", {Char(27)}},
    {"ModifyOtherKeysCtrlC", "\x1b[27;5;99~", {Char(3)}},
    {"ModifyOtherKeysAltEsc", "\x1b[27;3;27~", {Key(Extended(1))}},
    {"ModifyOtherKeysShiftTab", "\x1b[27;2;9~", {Char(9)}},
    // kitty's keypad: what is printed on the keys, and with Num Lock off the moves.
    {"KittyKeypad0", "\x1b[57399u", {Char('0')}},
    {"KittyKeypad9", "\x1b[57408u", {Char('9')}},
    {"KittyKeypadPoint", "\x1b[57409u", {Char('.')}},
    {"KittyKeypadMinus", "\x1b[57412u", {Char('-')}},
    {"KittyKeypadEnter", "\x1b[57414u", {Char(13)}},
    {"KittyKeypadComma", "\x1b[57416u", {Char(',')}},
    {"KittyKeypadWithNumLock", "\x1b[57403;129u", {Char('4')}},
    {"KittyKeypadHeld", "\x1b[57400;1:2u", {Char('1')}},
    {"KittyKeypadReleasedIsNoKey", "\x1b[57399;1:3u", {}},
    {"KittyKeypadUp", "\x1b[57419u", {Key(Extended(72))}},
    {"KittyKeypadCtrlHome", "\x1b[57423;5u", {Key(Extended(119))}},
    {"KittyKeypadBegin", "\x1b[57427u", {Key(Extended(76))}},
    // kitty's legacy keys with an event type: a press or a repeat is the key.
    {"KittyHeldUp", "\x1b[1;1:2A", {Key(Extended(72))}},
    {"KittyPressedCtrlLeft", "\x1b[1;5:1D", {Key(Extended(115))}},
    {"KittyHeldPageDown", "\x1b[6;1:2~", {Key(Extended(81))}},
    {"KittyHeldF1", "\x1b[1;1:2P", {Key(Extended(59))}},
    {"KittyReleasedUpIsNoKey", "\x1b[1;1:3A", {}},
    {"KittyReleasedDeleteIsNoKey", "\x1b[3;1:3~", {}},
    {"ColonBeforeTheModifiersIsNoKey", "\x1b[1:2A", {}},
    {"Plain", "a", {Char('a')}},
    {"Utf8", "\xc3\xa9", {Char(U'\u00E9')}},
    {"EscAlone", "\x1b", {Char(27)}},
};

INSTANTIATE_TEST_SUITE_P(KeySequences, Sequences, ::testing::ValuesIn(kSequences),
                         [](const auto& param) { return std::string(param.param.name); });

// A mouse report is one event, in both of its forms, never keys.
TEST(KeySequences, MouseReportsAreOneEvent) {
  struct Case {
    const char* bytes;
    key_sequences::MouseReport report;
  };
  const Case cases[] = {
      {"\x1b[<0;12;5M", {5, 12, 0, true, false, false, false, false}},
      {"\x1b[<0;12;5m", {5, 12, 0, false, false, false, false, false}},
      {"\x1b[<2;80;25M", {25, 80, 2, true, false, false, false, false}},
      {"\x1b[<64;1;1M", {1, 1, 64, true, false, false, false, false}},
      {"\x1b[<65;3;4M", {4, 3, 65, true, false, false, false, false}},
      {"\x1b[<16;3;4M", {4, 3, 0, true, false, false, false, true}},
      {"\x1b[<32;3;4M", {4, 3, 0, true, true, false, false, false}},
      {"\x1b[M \x2c\x25", {5, 12, 0, true, false, false, false, false}},
      {"\x1b[M#\x2c\x25", {5, 12, 3, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    const std::vector<Event> events = DecodeAll(c.bytes);
    ASSERT_EQ(events.size(), 1u) << c.bytes + 1 << ": " << Show(events);
    EXPECT_EQ(events[0].kind, Event::Kind::Mouse) << c.bytes + 1;
    EXPECT_EQ(events[0].mouse, c.report) << c.bytes + 1;
  }
  // An old-style report whose bytes look like keys: they are its coordinates.
  EXPECT_EQ(DecodeAll("\x1b[M !A12").size(), 3u);
}

// What the terminal's description names wins over the built-in forms.
TEST(KeySequences, DescribedSequencesWin) {
  Decoder decoder;
  decoder.AddSequence("\x1b[25~", Extended(84));  // a terminal whose F13 is Shift+F1
  decoder.AddSequence("\x1b" "A", Extended(72));  // a VT52's Up
  decoder.AddSequence("x", Extended(1));          // no sequence: not taken
  std::vector<Event> events;
  decoder.Feed("\x1b[25~\x1b" "Ax", events);
  EXPECT_EQ(events, (std::vector<Event>{Key(Extended(84)), Key(Extended(72)), Char('x')})) << Show(events);
}

// The keypad in application mode types what is printed on its keys under
// every terminal type, though vt100's and vt102's descriptions call keypad
// 4-8 and comma F5-F10; their PF1 is still F1. One terminal type a test:
// the terminal database keeps one description loaded.
class KeypadUnder : public ::testing::TestWithParam<const char*> {};

TEST_P(KeypadUnder, TypesWhatIsPrintedOnIt) {
  const std::string keypad = "\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy\x1bOl\x1bOm\x1bOn\x1bOM";
  std::vector<Event> typed;
  for (char c : std::string("0123456789,-.\r")) typed.push_back(Key(Plain(static_cast<uint8_t>(c))));
  setenv("TERM", GetParam(), 1);
  ASSERT_EQ(terminfo::Setup(-1), terminfo::Entry::Found);
  Decoder decoder;
  terminfo::DescribeKeys(decoder);
  std::vector<Event> events;
  decoder.Feed(keypad, events);
  EXPECT_EQ(events, typed) << Show(events);
  if (terminfo::String("kf1") == "\x1bOP") {
    events.clear();
    decoder.Feed("\x1bOP", events);
    EXPECT_EQ(events, (std::vector<Event>{Key(Extended(59))}));
  }
}

INSTANTIATE_TEST_SUITE_P(KeySequences, KeypadUnder,
                         ::testing::Values("vt100", "vt102", "xterm", "xterm-256color", "rxvt", "screen",
                                           "tmux-256color", "linux"),
                         [](const auto& param) {
                           std::string name;
                           for (const char* c = param.param; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// The bug of old: typing "12", Alt+. and "3" filed ".3". Now Alt+. is one key.
TEST(KeySequences, KeysAroundASequenceStayThemselves) {
  EXPECT_EQ(DecodeAll("12\x1b.3\r"),
            (std::vector<Event>{Char('1'), Char('2'), Key(Extended(52)), Char('3'), Char('\r')}));
  EXPECT_EQ(DecodeAll("1\x1b[11~2\x1b[[A3\x1b[B"),
            (std::vector<Event>{Char('1'), Key(Extended(59)), Char('2'), Key(Extended(59)), Char('3'),
                                Key(Extended(80))}));
  // A string sequence with an Esc that starts no terminator ends before it.
  EXPECT_EQ(DecodeAll("\x1b]0;x\x1b[A"), (std::vector<Event>{Key(Extended(72))}));
  // A malformed CSI is dropped up to the byte that breaks it.
  EXPECT_EQ(DecodeAll("\x1b[1\x01" "5"), (std::vector<Event>{Char(1), Char('5')}));
  // Invalid UTF-8 is no character.
  EXPECT_EQ(DecodeAll("\xff" "a\xc3(" "\xed\xa0\x80"), (std::vector<Event>{Char('a'), Char('(')}));
}

// Only an Esc with nothing after it waits briefly; a sequence that has begun
// waits for the rest, which a slow link may bring in another read.
TEST(KeySequences, WaitsAndSettling) {
  Decoder decoder;
  std::vector<Event> events;
  decoder.Feed("\x1b", events);
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(decoder.Pending());
  EXPECT_EQ(decoder.WaitMs(), key_sequences::kEscapeWaitMs);
  // ESC [ and ESC O have begun a sequence: the rest may come over a slow link.
  decoder.Feed("[", events);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(decoder.WaitMs(), key_sequences::kSequenceWaitMs);
  decoder.Feed("1", events);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(decoder.WaitMs(), key_sequences::kSequenceWaitMs);
  decoder.Feed("1~", events);
  EXPECT_EQ(events, (std::vector<Event>{Key(Extended(59))}));
  EXPECT_FALSE(decoder.Pending());

  // Cut short: dropped, and what comes next is itself.
  events.clear();
  decoder.Feed("\x1b[1;", events);
  decoder.Settle(events);
  decoder.Feed("5", events);
  EXPECT_EQ(events, (std::vector<Event>{Char('5')}));

  for (const char* begun : {"\x1bO", "\x1b["}) {
    Decoder slow;
    std::vector<Event> got;
    slow.Feed(begun, got);
    EXPECT_EQ(slow.WaitMs(), key_sequences::kSequenceWaitMs) << begun + 1;
    slow.Feed("B", got);
    EXPECT_EQ(got, (std::vector<Event>{Key(Extended(80))})) << begun + 1;
  }
  // Esc with another introducer is more likely Alt with a key.
  Decoder alt;
  alt.Feed("\x1b]", events);
  EXPECT_EQ(alt.WaitMs(), key_sequences::kEscapeWaitMs);
  // A UTF-8 character cut between reads is a begun sequence too.
  Decoder split;
  split.Feed("\xc3", events);
  EXPECT_EQ(split.WaitMs(), key_sequences::kSequenceWaitMs);
}

// ESCDELAY, given to the decoder, is how long a lone Esc waits; a begun
// sequence waits as long as ever.
TEST(KeySequences, EscapeWaitIsTheOneGiven) {
  Decoder decoder(true, 250);
  std::vector<Event> events;
  decoder.Feed("\x1b", events);
  EXPECT_EQ(decoder.WaitMs(), 250);
  decoder.Feed("[", events);
  EXPECT_EQ(decoder.WaitMs(), key_sequences::kSequenceWaitMs);
}

// Typed characters, '|' a soft line end.
std::vector<Event> Typed(std::string_view text) {
  std::vector<Event> events;
  for (char c : text) {
    Event e = Char(c == '|' ? '\r' : static_cast<unsigned char>(c));
    e.softLineEnd = c == '|';
    events.push_back(e);
  }
  return events;
}

// A pasted list: every line end one Enter, whatever the terminal sends for
// it, and no Enter for an empty line (which would file card 0).
TEST(KeySequences, PastedLineEndsAreOneEnterEach) {
  const struct {
    const char* name;
    std::string bytes;
    std::string typed;
  } cases[] = {
      {"CrLf", "\x1b[200~12\r\n34\r\n\x1b[201~", "12\r34\r"},
      {"CrCr", "\x1b[200~12\r\r34\r\r\x1b[201~", "12\r34\r"},
      {"Lf", "\x1b[200~12\n34\x1b[201~", "12\r34"},
      {"EmptyLinesDropped", "\x1b[200~12\r\n\r\n\r\n34\r\n\r\n\x1b[201~", "12\r34\r"},
      // A line end first ends the line typed before the paste, if there is one.
      {"StartsWithALineEnd", "\x1b[200~\n12\n\x1b[201~", "|12\r"},
      {"StartsWithEmptyLines", "\x1b[200~\r\n\r\n12\r\n\x1b[201~", "|12\r"},
      {"TheEnterAfterThePasteCounts", "\x1b[200~1\r\n\x1b[201~\r", "1\r\r"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeAll(c.bytes), Typed(c.typed)) << c.name << ": " << Show(DecodeAll(c.bytes));
    // The same, one byte a read.
    Decoder decoder;
    std::vector<Event> split;
    for (char b : c.bytes) decoder.Feed(std::string_view(&b, 1), split);
    EXPECT_EQ(split, Typed(c.typed)) << c.name << " byte by byte: " << Show(split);
  }
}

// Outside a paste, an LF that follows a CR in the same burst of input, in
// one read or the next, is part of its line end; a line end that follows
// another in the same burst is soft (an empty line of a paste). What a
// person types is slower than a burst, and every Enter of it counts.
TEST(KeySequences, LineEndsOutsideAPaste) {
  struct Read {
    int ms;
    std::string bytes;
  };
  const struct {
    const char* name;
    std::vector<Read> reads;
    std::string typed;
  } cases[] = {
      {"CrLfInOneRead", {{0, "12\r\n34\n"}}, "12\r34\n"},
      {"CrLfSplitAcrossReads", {{0, "5\r"}, {20, "\n"}, {25, "6\r"}}, "5\r6\r"},
      {"LfTypedAfterEnter", {{0, "5\r"}, {300, "\n"}}, "5\r\n"},
      {"CrCrOfAPaste", {{0, "12\r\r34\r"}}, "12\r|34\r"},
      {"LfLfOfAPaste", {{0, "12\n\n34\n"}}, "12\n|34\n"},
      {"CrLfCrLfOfAPaste", {{0, "12\r\n\r\n34\r\n"}}, "12\r|34\r"},
      {"EmptyLineSplitAcrossReads", {{0, "12\r"}, {10, "\r"}, {12, "\n34\r"}}, "12\r|34\r"},
      {"EnterTypedTwice", {{0, "\r"}, {250, "\r"}, {500, "\r"}}, "\r\r\r"},
      {"ACharacterBetweenEndsTheBurst", {{0, "\r1\r"}}, "\r1\r"},
  };
  for (const auto& c : cases) {
    Decoder decoder;
    std::vector<Event> events;
    for (const Read& read : c.reads)
      decoder.Feed(read.bytes, events, std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(read.ms));
    EXPECT_EQ(events, Typed(c.typed)) << c.name << ": " << Show(events);
  }
}

}  // namespace
