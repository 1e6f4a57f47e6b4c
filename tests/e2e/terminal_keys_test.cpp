// SPDX-License-Identifier: MIT
// What other terminals send, raw, past libvterm's own keyboard: every
// sequence is one key or nothing, never Esc and characters, in the main menu
// (where Esc quits) and in a typed line (where Esc wipes the line).
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using ptyterm::PtyTerminal;

struct RawKey {
  const char* name;
  std::string bytes;
  int barMove;  // +1 down, -1 up, 0 stays
};

const std::vector<RawKey> kRawKeys = {
    {"normal-mode Down", "\x1b[B", +1},
    {"application-mode Down", "\x1bOB", +1},
    {"normal-mode Up", "\x1b[A", -1},
    {"Shift+Down, a PC Down", "\x1b[1;2B", +1},
    {"Ctrl+Down, no menu key", "\x1b[1;5B", 0},
    {"PuTTY F1", "\x1b[11~", 0},
    {"Linux console F1", "\x1b[[A", 0},
    {"rxvt Shift+Up", "\x1b[a", -1},
    {"VT220 F13", "\x1b[25~", 0},
    {"ESC [ 200 ~", "\x1b[200~", 0},
    {"VT220 Find", "\x1b[1~", 0},
    {"rxvt Home", "\x1b[7~", 0},
    {"xterm End", "\x1b[F", 0},
    {"Shift+Tab", "\x1b[Z", 0},
    {"SGR mouse press outside every window", "\x1b[<0;1;1M", 0},
    {"SGR mouse release", "\x1b[<0;30;12m", 0},
    {"right button on an item", "\x1b[<2;30;12M", 0},
    {"old mouse report", "\x1b[M !!", 0},
    {"window title report", "\x1b]l title\x1b\\", 0},
    {"colour reply by BEL", "\x1b]11;rgb:0000/0000/0000\x07", 0},
    {"DCS reply", "\x1bP1$r0m\x1b\\", 0},
    {"kitty graphics reply", "\x1b_Gi=1;OK\x1b\\", 0},
    {"Alt+\\ (scan 43, as +)", "\x1b\\", +1},
    {"Alt+. (scan 52, as 4)", "\x1b.", -1},
    {"Alt+X (scan 45, as -)", "\x1bx", -1},
    {"Alt+Ctrl+A, no PC code", "\x1b\x01", 0},
    {"keypad 2", "\x1bOr", +1},
    {"keypad 8", "\x1bOx", -1},
    {"keypad 6", "\x1bOv", +1},
    {"keypad 4", "\x1bOt", -1},
    {"keypad +", "\x1bOk", +1},
    {"keypad -", "\x1bOm", -1},
    {"keypad 5", "\x1bOu", 0},
};

constexpr int kFirstItemRow = 11, kItems = 8;

int BarRow(const PtyTerminal& t) {
  int found = 0;
  for (int row = kFirstItemRow; row < kFirstItemRow + kItems; ++row)
    if (t.CellAt(row, 40).bg == 7) found = found == 0 ? row : -1;
  return found;
}

TEST(RawKeys, EachSequenceIsOneKeyInTheMainMenu) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  int item = 0;  // from 0, the bar on item 1
  for (const RawKey& key : kRawKeys) {
    SCOPED_TRACE(key.name);
    t.SendBytes(key.bytes);
    item = (item + key.barMove + kItems) % kItems;
    ASSERT_TRUE(t.WaitForInputTaken());
    t.WaitUntil([&] { return BarRow(t) == kFirstItemRow + item; }, 500);
    ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
    ASSERT_FALSE(t.WaitForExit(0).has_value()) << "the program ended";
    ASSERT_EQ(BarRow(t), kFirstItemRow + item) << t.ScreenText();
    ASSERT_EQ(t.FindRow("Thank you"), 0) << t.ScreenText();
  }
  // Esc alone still leaves.
  t.SendBytes("\x1b");
  ASSERT_TRUE(t.WaitForText("Thank you for using CARDOLOG!")) << t.ScreenText();
}

// In Add Cards every raw sequence between two digits leaves the digits as
// they are: card 1xx is filed, nothing else.
TEST(RawKeys, AddCardsFilesExactlyTheNumbersTyped) {
  e2e::Launch launch;
  launch.cards = 200;
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::OpenAddCards(t, &why)) << why;
  std::vector<int> wanted(201, 0);
  for (std::size_t i = 0; i < kRawKeys.size(); ++i) {
    const int card = 100 + static_cast<int>(i);
    const std::string digits = std::to_string(card);
    SCOPED_TRACE(kRawKeys[i].name);
    // A keypad digit or sign is a typed character: it belongs to the line.
    const bool typesACharacter = kRawKeys[i].bytes.rfind("\x1bO", 0) == 0 && kRawKeys[i].bytes.size() == 3 &&
                                 kRawKeys[i].bytes[2] >= 'k' && kRawKeys[i].bytes[2] <= 'y';
    if (typesACharacter) continue;
    t.SendBytes(digits.substr(0, 1));
    t.SendBytes(kRawKeys[i].bytes);
    t.SendBytes(digits.substr(1) + "\r");
    ASSERT_TRUE(t.WaitForInputTaken());
    wanted[static_cast<std::size_t>(card)] = 1;
  }
  // The old bug: "12", Alt+., "3" filed ".3", which is card 0. And the
  // keypad's digits and Enter in application mode type a number.
  t.SendBytes("12\x1b.3\r");
  t.SendBytes("\x1bOq\x1bOr\x1bOM");
  wanted[123] += 1;
  wanted[12] += 1;
  t.SendBytes("X\r");
  ASSERT_TRUE(t.WaitForText("Quit CARDOLOG")) << t.ScreenText();
  EXPECT_EQ(e2e::Counts(session.dir.path + "/CARDS.SET"), wanted);
}

// Ctrl+\ and SIGQUIT end the program as SIGTERM does: 128 + 3, the terminal
// given back, the last screen left on it.
TEST(RawKeys, CtrlBackslashAndSigquitEndCleanly) {
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "Ctrl+\\" : "SIGQUIT");
    e2e::Session session;
    PtyTerminal& t = *session.term;
    std::string why;
    ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
    if (byKey) {
      t.SendBytes("\x1c");
    } else {
      t.SendSignal(SIGQUIT);
    }
    const auto status = t.WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 131);
    EXPECT_FALSE(t.OnAltScreen());
    EXPECT_TRUE(t.CursorVisible());
    EXPECT_NE(t.FindRow("Quit CARDOLOG"), 0) << "the last screen is gone:\n" << t.ScreenText();
  }
}

// Ctrl+Z gives the terminal back and repaints everything when the program
// goes on. (The harness's program leads an orphaned process group, in which
// the kernel lets no job stop, so it goes on at once.)
TEST(RawKeys, CtrlZGivesTheTerminalBackAndRepaints) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  t.PressKey(VTERM_KEY_DOWN);
  ASSERT_TRUE(t.WaitUntil([&] { return BarRow(t) == 12; }));
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  const ptyterm::ScreenShot before = t.Snapshot();
  t.SendBytes("\x1a");
  ASSERT_TRUE(t.WaitUntil([&] { return t.AltScreenAtLeave().has_value(); })) << "the terminal was not given back";
  ASSERT_TRUE(t.WaitUntil([&] { return t.OnAltScreen() && t.FindRow("Quit CARDOLOG") != 0; }));
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  EXPECT_EQ(t.Snapshot().cells, before.cells) << t.ScreenText();
  t.PressKey(VTERM_KEY_DOWN);
  EXPECT_TRUE(t.WaitUntil([&] { return BarRow(t) == 13; })) << "keys are not read after the resume";
}

// A terminal that cannot move the cursor cannot show a screen.
TEST(Terminals, WithoutCursorAddressingRefusedWithOneLine) {
  for (const char* term : {"dumb"}) {
    SCOPED_TRACE(term);
    e2e::Launch launch;
    launch.env = {{"TERM", term}};
    e2e::Session session(launch);
    PtyTerminal& t = *session.term;
    const auto status = t.WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 69);
    EXPECT_NE(t.FindRow(std::string("cardolog: cannot use this terminal (TERM=") + term + ")"), 0) << t.ScreenText();
    EXPECT_EQ(t.FindRow("\x1b"), 0);
  }
}

// Bytes of one key in several reads, 100 ms apart, as over a slow link.
void SendSlowly(PtyTerminal& t, const std::vector<std::string>& parts) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) t.WaitUntil([] { return false; }, 100);  // the gap itself, pumping the output meanwhile
    t.SendBytes(parts[i]);
  }
}

struct SplitKey {
  const char* name;
  std::string escDelay;  // empty: unset
  std::vector<std::string> parts;
};

const SplitKey kSplitDown[] = {
    {"AfterTheBracket", "", {"\x1b[", "B"}},
    {"AfterTheBracketSs3", "", {"\x1bO", "B"}},
    {"EveryByteWithEscdelay300", "300", {"\x1b", "[", "B"}},
};

class SplitSequence : public ::testing::TestWithParam<SplitKey> {};

// ESC [ B split over a slow link is Down: the bar moves and the program stays.
TEST_P(SplitSequence, IsOneKeyInTheMainMenu) {
  e2e::Launch launch;
  if (!GetParam().escDelay.empty()) launch.env = {{"ESCDELAY", GetParam().escDelay}};
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  SendSlowly(t, GetParam().parts);
  ASSERT_TRUE(t.WaitUntil([&] { return BarRow(t) == kFirstItemRow + 1; })) << t.ScreenText();
  ASSERT_TRUE(t.PumpUntilQuiet(100));
  EXPECT_FALSE(t.WaitForExit(0).has_value()) << "the program ended";
  EXPECT_EQ(t.FindRow("Thank you"), 0) << t.ScreenText();
}

// "1", a split Up, "2", Enter: card 12, not card 0 nor 2.
TEST_P(SplitSequence, LeavesTheDigitsAroundItInAddCards) {
  e2e::Launch launch;
  launch.cards = 20;
  if (!GetParam().escDelay.empty()) launch.env = {{"ESCDELAY", GetParam().escDelay}};
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::OpenAddCards(t, &why)) << why;
  std::vector<std::string> parts = GetParam().parts;
  parts.back() = "A";
  parts.front() = "1" + parts.front();
  parts.push_back("2\r");
  SendSlowly(t, parts);
  const std::string set = session.dir.path + "/CARDS.SET";
  ASSERT_TRUE(t.WaitUntil([&] { return e2e::Counts(set)[12] == 1; })) << t.ScreenText();
  t.SendBytes("X\r");
  ASSERT_TRUE(t.WaitForText("Quit CARDOLOG")) << t.ScreenText();
  std::vector<int> wanted(21, 0);
  wanted[12] = 1;
  EXPECT_EQ(e2e::Counts(set), wanted);
}

INSTANTIATE_TEST_SUITE_P(SlowLink, SplitSequence, ::testing::ValuesIn(kSplitDown),
                         [](const auto& param) { return std::string(param.param.name); });

// A list pasted into Add Cards with CR LF line ends and an empty line: the
// file holds exactly the numbers pasted, and no card 0.
TEST(BracketedPaste, AListWithCrLfFilesExactlyThePastedNumbers) {
  e2e::Launch launch;
  launch.cards = 20;
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::OpenAddCards(t, &why)) << why;
  t.SendBytes("\x1b[200~3\r\n15\r\n\r\n7\r\r15\r\n\x1b[201~");
  const std::string set = session.dir.path + "/CARDS.SET";
  ASSERT_TRUE(t.WaitUntil([&] { return e2e::Counts(set)[15] == 2; })) << t.ScreenText();
  t.SendBytes("X\r");
  ASSERT_TRUE(t.WaitForText("Quit CARDOLOG")) << t.ScreenText();
  std::vector<int> wanted(21, 0);
  wanted[3] = wanted[7] = 1;
  wanted[15] = 2;
  EXPECT_EQ(e2e::Counts(set), wanted);
}

// Without bracketed paste a pasted list comes as typed keys: CR LF is one
// line end, and an empty line (CR CR, LF LF, CR LF CR LF) is no line, so no
// card 0 and no verdict for it. A paste that begins with a line end ends the
// line typed by hand before it: "50" typed, then "\n12\n" pasted, is card
// 50 and card 12, not 5012.
TEST(Paste, EmptyLinesAreNoLinesAndALeadingLineEndEndsTheTypedLine) {
  e2e::Launch launch;
  launch.cards = 60;
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::OpenAddCards(t, &why)) << why;
  const std::string set = session.dir.path + "/CARDS.SET";
  t.SendBytes("3\r\r15\r\n\r\n7\n\n15\r\n");
  ASSERT_TRUE(t.WaitUntil([&] { return e2e::Counts(set)[15] == 2; })) << t.ScreenText();
  t.TypeText("50");
  ASSERT_TRUE(t.WaitForInputTaken());
  t.SendBytes("\x1b[200~\n12\n\x1b[201~");
  ASSERT_TRUE(t.WaitUntil([&] { return e2e::Counts(set)[12] == 1; })) << t.ScreenText();
  ASSERT_TRUE(t.WaitUntilIdle());
  // One screen line per card: six verdicts, nothing for the empty lines.
  int verdicts = 0;
  for (int row = 1; row <= 25; ++row) verdicts += t.RowText(row).find("Set #") != std::string::npos;
  EXPECT_EQ(verdicts, 6) << t.ScreenText();
  t.SendBytes("X\r");
  ASSERT_TRUE(t.WaitForText("Quit CARDOLOG")) << t.ScreenText();
  std::vector<int> wanted(61, 0);
  wanted[3] = wanted[7] = wanted[50] = wanted[12] = 1;
  wanted[15] = 2;
  EXPECT_EQ(e2e::Counts(set), wanted);
}

// vt100's and vt102's descriptions call keypad 4-8 and comma F5-F10; the
// keypad still types the numbers printed on it, and its Enter ends them.
TEST(Keypad, TypesTheNumbersPrintedOnItInAddCardsUnderEveryTerminalType) {
  for (const char* term : {"vt100", "vt102", "xterm-256color"}) {
    SCOPED_TRACE(term);
    e2e::Launch launch;
    launch.cards = 999;
    launch.env = {{"TERM", term}};
    e2e::Session session(launch);
    PtyTerminal& t = *session.term;
    std::string why;
    ASSERT_TRUE(e2e::OpenAddCards(t, &why)) << why;
    std::vector<int> wanted(1000, 0);
    for (const int card : {84, 123, 567, 90}) {
      for (char digit : std::to_string(card)) t.PressKey(static_cast<VTermKey>(VTERM_KEY_KP_0 + (digit - '0')));
      t.PressKey(VTERM_KEY_KP_ENTER);
      wanted[static_cast<std::size_t>(card)] = 1;
    }
    const std::string set = session.dir.path + "/CARDS.SET";
    ASSERT_TRUE(t.WaitUntil([&] { return e2e::Counts(set)[90] == 1; })) << t.ScreenText();
    t.SendBytes("X\r");
    ASSERT_TRUE(t.WaitForText("Quit CARDOLOG")) << t.ScreenText();
    EXPECT_EQ(e2e::Counts(set), wanted);
  }
}

// The program asks for bracketed paste and gives it up on the way out.
TEST(BracketedPaste, IsAskedForAndGivenUpOnTheWayOut) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  EXPECT_TRUE(t.BracketedPaste());
  t.SendBytes("\x1b");
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_FALSE(t.BracketedPaste());
}

struct ModifiedKey {
  const char* name;
  std::string bytes;
  int exitCode;  // 0: Esc, which leaves with the farewell
};

class ExtendedKeyForms : public ::testing::TestWithParam<ModifiedKey> {};

// A terminal left in the kitty keyboard protocol, or xterm with
// modifyOtherKeys, still lets the user leave the menu and quit.
TEST_P(ExtendedKeyForms, EscLeavesAndCtrlCQuits) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  t.SendBytes(GetParam().bytes);
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running:\n" << t.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, GetParam().exitCode);
  if (GetParam().exitCode == 0) {
    ASSERT_TRUE(t.AltScreenAtLeave().has_value());
    EXPECT_NE(t.AltScreenAtLeave()->FindRow("Thank you for using CARDOLOG!"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, ExtendedKeyForms,
                         ::testing::Values(ModifiedKey{"KittyEsc", "\x1b[27u", 0},
                                           ModifiedKey{"KittyCtrlC", "\x1b[99;5u", 130},
                                           ModifiedKey{"ModifyOtherKeysEsc", "\x1b[27;1;27~", 0},
                                           ModifiedKey{"ModifyOtherKeysCtrlC", "\x1b[27;5;99~", 130},
                                           ModifiedKey{"KittyCtrlBackslash", "\x1b[92;5u", 131}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
