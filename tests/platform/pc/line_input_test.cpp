// SPDX-License-Identifier: MIT
// ReadLine: echo at the cursor, the 126-character limit, the editing keys and
// the re-typing of the previous line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "machine.h"
#include "platform/pc/console.h"

namespace {

using keyboard::Plain;

constexpr uint8_t kBackspace = 8, kEsc = 27, kCtrlD = 4, kCtrlF = 6, kEnter = 13;

void Type(uint8_t key) { TypeKey(Plain(key)); }

TEST(ReadLine, EchoesInTheConsoleColoursAndEndsOnTheNextLine) {
  StartMachine();
  console::SetTextColour(11);
  console::SetBackground(1);
  console::GotoXY(5, 3);
  TypeLine("Topps 1989");
  EXPECT_EQ(console::ReadLine(), "Topps 1989");
  EXPECT_EQ(RowBytes(3, 5, 14), "Topps 1989");
  for (int c = 5; c <= 14; ++c) EXPECT_EQ(AttrAt(3, c), 0x1B);
  EXPECT_EQ(console::WhereX(), 1);
  EXPECT_EQ(console::WhereY(), 4);
}

TEST(ReadLine, AnEmptyLine) {
  StartMachine();
  Type(kEnter);
  EXPECT_EQ(console::ReadLine(), "");
  EXPECT_EQ(console::WhereY(), 2);
}

// A soft line end (the empty line of a paste, or one that starts a paste)
// ends a line typed before it, and is no line when nothing was typed.
TEST(ReadLine, ASoftLineEndEndsOnlyATypedLine) {
  StartMachine();
  // Straight into the keyboard buffer, in this order.
  const auto push = [](std::string_view keys) {
    for (char c : keys) c == '|' ? keyboard::PushSoftLineEnd() : keyboard::Push(Plain(static_cast<uint8_t>(c)));
  };
  push("50|12\r||7\r");
  EXPECT_EQ(console::ReadLine(), "50");
  EXPECT_EQ(console::ReadLine(), "12");
  EXPECT_EQ(console::ReadLine(), "7");
  EXPECT_EQ(RowBytes(3, 1, 2), "7 ");
  // Any other reader takes it as Enter.
  push("|");
  EXPECT_EQ(keyboard::ReadKey(), kEnter);
}

TEST(ReadLine, KeepsAtMost126Characters) {
  StartMachine();
  const std::string typed = std::string(126, 'a') + "bcdef";
  TypeLine(typed);
  EXPECT_EQ(console::ReadLine(), std::string(126, 'a'));
  // 126 characters take row 1 and 46 cells of row 2; nothing more is echoed.
  EXPECT_EQ(RowBytes(2, 46, 47), "a ");
  EXPECT_EQ(console::WhereY(), 3);
}

TEST(ReadLine, BackspaceTakesBackTheLastCharacter) {
  StartMachine();
  TypeText("abd");
  Type(kBackspace);
  TypeText("c");
  Type(kEnter);
  EXPECT_EQ(console::ReadLine(), "abc");
  EXPECT_EQ(RowBytes(1, 1, 4), "abc ");

  Type(kBackspace);  // nothing to take back
  TypeText("x");
  Type(kBackspace);
  Type(kBackspace);
  Type(kEnter);
  EXPECT_EQ(console::ReadLine(), "");
  EXPECT_EQ(RowBytes(2, 1, 2), "  ");
}

TEST(ReadLine, EscTakesBackTheWholeLine) {
  StartMachine();
  TypeText("wrong");
  Type(kEsc);
  TypeLine("ok");
  EXPECT_EQ(console::ReadLine(), "ok");
  EXPECT_EQ(RowBytes(1, 1, 6), "ok    ");
}

TEST(ReadLine, CtrlDAndCtrlFTypeThePreviousLineAgain) {
  struct Case {
    const char* name;
    std::vector<uint8_t> keys;
    std::string line;
  };
  const Case cases[] = {
      {"two Ctrl+D", {kCtrlD, kCtrlD}, "Do"},
      {"Ctrl+F", {kCtrlF}, "Donruss"},
      {"own first character, then the rest", {'X', kCtrlF}, "Xonruss"},
      {"Ctrl+D past the end", {kCtrlF, kCtrlD, kCtrlD}, "Donruss"},
      {"after Backspace", {kCtrlF, kBackspace, kBackspace, kCtrlD}, "Donrus"},
      {"past the previous line's length", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', kCtrlF, kCtrlD}, "abcdefgh"},
  };
  for (const Case& c : cases) {
    StartMachine();
    TypeLine("Donruss");
    ASSERT_EQ(console::ReadLine(), "Donruss");
    for (uint8_t key : c.keys) Type(key);
    Type(kEnter);
    EXPECT_EQ(console::ReadLine(), c.line) << c.name;
    EXPECT_EQ(RowBytes(2, 1, static_cast<int>(c.line.size())), c.line) << c.name << ": echoed";
  }
}

TEST(ReadLine, CtrlFStopsAt126Characters) {
  StartMachine();
  TypeLine(std::string(126, 'p'));
  console::ReadLine();
  TypeText("qq");
  Type(kCtrlF);
  Type(kEnter);
  EXPECT_EQ(console::ReadLine(), "qq" + std::string(124, 'p'));
}

TEST(ReadLine, IgnoresOtherControlKeysAndExtendedKeys) {
  StartMachine();
  TypeText("a");
  for (uint8_t key : {1, 2, 9, 10, 26, 127}) Type(key);
  TypeExtended(75);  // Left
  TypeExtended(59);  // F1
  TypeExtended(83);  // Del
  TypeText("b");
  Type(kEnter);
  EXPECT_EQ(console::ReadLine(), "ab");
  EXPECT_EQ(RowBytes(1, 1, 3), "ab ");
  EXPECT_EQ(screenless::KeysLeft(), 0u);
}

TEST(ReadLine, TakesCodePage437Characters) {
  StartMachine();
  TypeText("\x81\xA4");  // u with diaeresis, n with tilde
  Type(kEnter);
  EXPECT_EQ(console::ReadLine(), "\x81\xA4");
}

TEST(ReadLine, EchoWrapsAndScrollsInsideTheConsoleWindow) {
  StartMachine();
  console::SetWindow(31, 10, 40, 11);  // 10 columns, 2 rows
  console::GotoXY(1, 2);
  TypeLine("0123456789abc");
  EXPECT_EQ(console::ReadLine(), "0123456789abc");
  // Echo wrapped at column 40 and scrolled; the line end scrolled once more.
  EXPECT_EQ(RowBytes(10, 31, 40), "abc       ");
  EXPECT_EQ(RowBytes(11, 31, 40), std::string(10, ' '));
  EXPECT_EQ(RowBytes(9, 31, 40), std::string(10, ' '));
  EXPECT_EQ(console::WhereY(), 2);
}

// Erasing in a console window narrower than the line: the window is screen
// columns 31..40 (10 cells), the prompt "p:" stands on the given row, and
// rows 9 and 13, just outside the window, hold marks that must stay.
struct EraseCase {
  const char* name;
  int rows;                        // the window's height, from screen row 10
  int promptRow;                   // the window row the prompt is written on
  std::string keys;                // typed after the prompt, without Enter
  std::vector<std::string> shown;  // every window row afterwards
  int cursorX, cursorY;            // the cursor afterwards, window position
  std::string line;                // what Enter then returns
};

void PrintTo(const EraseCase& c, std::ostream* os) { *os << c.name; }

class ErasingAWrappedLine : public ::testing::TestWithParam<EraseCase> {
 protected:
  void Prepare() {
    const EraseCase& c = GetParam();
    StartMachine();
    console::GotoXY(31, 9);
    console::Write("above");
    console::GotoXY(31, 10 + c.rows);
    console::Write("below");
    console::SetWindow(31, 10, 40, 10 + c.rows - 1);
    console::GotoXY(1, c.promptRow);
    console::Write("p:");
    TypeText(c.keys);
  }
};

TEST_P(ErasingAWrappedLine, LeavesOnlyWhatTheLineHolds) {
  const EraseCase& c = GetParam();
  Prepare();
  try {
    console::ReadLine();
    FAIL() << "ReadLine ended without Enter";
  } catch (const screenless::KeysExhausted&) {
  }
  for (int row = 1; row <= c.rows; ++row)
    EXPECT_EQ(RowBytes(9 + row, 31, 40), c.shown[static_cast<std::size_t>(row - 1)]) << "window row " << row;
  EXPECT_EQ(RowBytes(9, 31, 35), "above");
  EXPECT_EQ(RowBytes(10 + c.rows, 31, 35), "below");
  EXPECT_EQ(console::WhereX(), c.cursorX);
  EXPECT_EQ(console::WhereY(), c.cursorY);
}

TEST_P(ErasingAWrappedLine, ReturnsWhatIsLeft) {
  Prepare();
  Type(kEnter);
  EXPECT_EQ(console::ReadLine(), GetParam().line);
}

const std::string kBlankRow(10, ' ');

INSTANTIATE_TEST_SUITE_P(
    Console, ErasingAWrappedLine,
    ::testing::Values(
        // "p:" and 8 characters fill the first row; 9 and a wrap onto the second.
        EraseCase{"BackspaceOnTheSameRow", 3, 1, "0123456789\b", {"p:01234567", "8         ", kBlankRow}, 2, 2,
                  "012345678"},
        EraseCase{"BackspaceBackOverTheLeftEdge", 3, 1, "0123456789\b\b\b",
                  {"p:0123456 ", kBlankRow, kBlankRow}, 10, 1, "0123456"},
        EraseCase{"BackspaceOverAFullRow", 3, 1, std::string("0123456789abcdefghij") + std::string(14, '\b'),
                  {"p:012345  ", kBlankRow, kBlankRow}, 9, 1, "012345"},
        EraseCase{"EscOverTwoRows", 3, 1, "0123456789abcdefghij\x1b", {"p:        ", kBlankRow, kBlankRow}, 3, 1, ""},
        EraseCase{"EscThenTyping", 3, 1, "0123456789ab\x1b"
                                         "3",
                  {"p:3       ", kBlankRow, kBlankRow}, 4, 1, "3"},
        // On the last row the wrap scrolls the window; the prompt moves up with the line.
        EraseCase{"AfterTheEchoScrolled", 3, 3, "0123456789ab\b\b\b\b\b",
                  {kBlankRow, "p:0123456 ", kBlankRow}, 10, 2, "0123456"},
        EraseCase{"EscAfterTheEchoScrolled", 3, 3, "0123456789ab\x1bxy", {kBlankRow, "p:xy      ", kBlankRow}, 5, 2,
                  "xy"},
        // The prompt and the line's start scroll out of a two-row window: what
        // is still visible goes, and the cursor waits at the window's top left.
        EraseCase{"EscAfterTheStartScrolledAway", 2, 1, "0123456789abcdefghijklmno\x1b", {kBlankRow, kBlankRow}, 1,
                  1, ""},
        EraseCase{"TypingAfterTheStartScrolledAway", 2, 1, "0123456789abcdefghijklmno\x1b"
                                                           "3",
                  {"3         ", kBlankRow}, 2, 1, "3"},
        EraseCase{"BackspaceIntoTheVisibleRest", 2, 1, std::string("0123456789abcdefghijklmno") + std::string(8, '\b'),
                  {"89abcdefg ", kBlankRow}, 10, 1, "0123456789abcdefg"},
        EraseCase{"OneRowWindow", 1, 1, "0123456789ab\b\b\b\b\b", {kBlankRow}, 1, 1, "0123456"}),
    [](const ::testing::TestParamInfo<EraseCase>& param) { return std::string(param.param.name); });

}  // namespace
