// SPDX-License-Identifier: MIT
#include "cards/add_cards.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "app/shell/commands.h"
#include "ui/menu_state.h"
#include "golden.h"
#include "machine.h"
#include "open_test_set.h"
#include "platform/pc/console.h"
#include "platform/files/record_files.h"
#include "platform/pc/video.h"
#include "setfiles/open_set.h"
#include "setfiles/spares.h"
#include "temp_dir.h"
#include "ui/windows.h"

namespace {

// The interior of the Add Cards window: screen rows 5..20, columns 5..73.
constexpr int kFirstRow = 5;
constexpr int kLeft = 5;
// The verdict stands from column 40 of the interior.
constexpr int kVerdictColumn = kLeft + 39;

std::string Verdict(int row) { return TextFrom(row, kVerdictColumn, 73); }

class AddCardsTest : public ::testing::Test {
 protected:
  void MakeOpenSet(int cards, const std::string& setsText, std::vector<int16_t> records = {}) {
    OpenTestSet(cards, setsText, std::move(records));
  }

  // Types the lines, then X, and runs AddCards to its end.
  void Enter(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) TypeLine(line);
    TypeLine("X");
    AddCards();
  }

  // Types the lines and stops AddCards where it waits for the next one, with its window open.
  void EnterAndLook(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) TypeLine(line);
    EXPECT_TRUE(StopsWaiting(AddCards)) << "AddCards ended";
  }

  TempDir dir_;
};

TEST_F(AddCardsTest, HeaderAndPromptAsAGoldenDump) {
  MakeOpenSet(120, "2");
  EnterAndLook({});
  ExpectGolden("add_cards_header", ScreenDump());
  EXPECT_TRUE(video::CursorVisible());
  EXPECT_EQ(console::WhereY(), 9);
  EXPECT_EQ(console::WhereX(), 12);  // after "Number --> "
}

TEST_F(AddCardsTest, ControlBytesInTheNamesAreShownAsGlyphs) {
  WriteSetFile("a\ab\nc.set", {0, 0});
  WriteBytes("a\ab\nc.INF", "Odd\r\n\t2\r\n");
  StartMachine();
  OpenSet.SetFileName = "a\ab\nc.set";
  LoadSet();
  EnterAndLook({});
  EXPECT_EQ(RowBytes(kFirstRow + 1, kLeft, kLeft + 27), "Playing with set:  a\ab\nc.set");
  EXPECT_EQ(RowBytes(kFirstRow + 3, kLeft, kLeft + 14), "Making \t2 sets.");
  EXPECT_EQ(screenless::Bells(), 0);
}

// The header shows the set's name as the file selector lists it.
TEST_F(AddCardsTest, TheSetsNameShowsAsTheSelectorListsIt) {
  struct Case {
    const char* what;
    std::string base;  // on disk
    std::string shown;
  };
  const Case cases[] = {{"UTF-8", "\xC3\x9Cmlaut", "\x9Amlaut.SET"},
                        {"code page 437 bytes of an older version", "\x82t\x82", "\x82t\x82.SET"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenTestSet(3, "2", {}, c.base);
    EnterAndLook({});
    EXPECT_EQ(TextFrom(kFirstRow + 1, kLeft, 73), "Playing with set:  " + c.shown);
  }
}

TEST_F(AddCardsTest, WorkedExampleFilesTwiceThenDiscards) {
  MakeOpenSet(20, "2");
  EnterAndLook({"17", "17", "17"});
  const int first = kFirstRow + 8;  // the first prompt stands on interior line 9
  EXPECT_EQ(RowBytes(first, kLeft, kLeft + 12), "Number --> 17");
  EXPECT_EQ(Verdict(first), "FILE:  Set #1");
  EXPECT_EQ(Verdict(first + 1), "FILE:  Set #2");
  EXPECT_EQ(Verdict(first + 2), "DISCARD.  Card in all sets.");
  // "FILE:  Set #" in yellow, the set number in 12 + count: light red, then light magenta.
  EXPECT_EQ(AttrAt(first, kVerdictColumn), 0x1E);
  EXPECT_EQ(AttrAt(first, kVerdictColumn + 12), 0x1C);
  EXPECT_EQ(AttrAt(first + 1, kVerdictColumn + 12), 0x1D);
  EXPECT_EQ(AttrAt(first + 2, kVerdictColumn), 0x1C);
  EXPECT_EQ(ReadSetFile("CARDS.SET")[17], 2);
  EXPECT_EQ(screenless::Bells(), 0);
}

// What `cardolog add` prints for the line as its one number (after the
// line echoed and padded to 8 columns, and two blanks).
std::string ShellVerdict(const std::string& line) {
  ::testing::internal::CaptureStdout();
  RunShellCommand({"add", "CARDS", line});
  const std::string out = ::testing::internal::GetCapturedStdout();
  return out.size() > 10 ? out.substr(10, out.size() - 11) : out;
}

// A typed line is a card only when it is entirely a number once the blanks
// at either end are gone; anything else is refused as a number outside the
// set is, and never files a copy into record 0. The shell's add takes each
// line by the same rule (record 0 is no card there, so it refuses 0).
TEST_F(AddCardsTest, ALineIsACardOnlyWhenItIsEntirelyANumber) {
  struct Case {
    std::string line;
    int card;  // the record that gets the filed copy; -1 for a refused line
    std::string shell;
  };
  const std::string filed = "FILE into set #1", notANumber = "refused: not a number",
                    notACard = "refused: not a card of this set";
  const Case cases[] = {
      {"12", 12, filed},        {"  12", 12, filed},     {"12 ", 12, filed},      {" 12  ", 12, filed},
      {"+12", 12, filed},       {"$0C", 12, filed},      {"30", 30, filed},       {"0", 0, notACard},
      {"$0", 0, notACard},      {"+0", 0, notACard},     {"31", -1, notACard},    {"", -1, notANumber},
      {"  ", -1, notANumber},   {"1O", -1, notANumber},  {"7,", -1, notANumber},  {"abc", -1, notANumber},
      {"1 2", -1, notANumber},  {"1.5", -1, notANumber}, {" X", -1, notANumber},  {"X ", -1, notANumber},
      {"XX", -1, notANumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line '" + c.line + "'");
    std::vector<int16_t> afterScreen(31, 0), afterShell(31, 0);
    if (c.card >= 0) afterScreen[static_cast<std::size_t>(c.card)] = 1;
    if (c.shell == filed) afterShell[static_cast<std::size_t>(c.card)] = 1;

    MakeOpenSet(30, "3");
    EnterAndLook({c.line});
    EXPECT_EQ(Verdict(kFirstRow + 8), c.card < 0 ? "Please check your number!" : "FILE:  Set #1");
    EXPECT_EQ(AttrAt(kFirstRow + 8, kVerdictColumn), c.card < 0 ? 0x1C : 0x1E);
    EXPECT_EQ(screenless::Bells(), c.card < 0 ? 1 : 0);
    EXPECT_EQ(TextFrom(kFirstRow + 9, kLeft, 73), "Number -->") << "the next prompt";
    EXPECT_EQ(ReadSetFile("CARDS.SET"), afterScreen);

    MakeOpenSet(30, "3");
    CloseSetFile();
    EXPECT_EQ(ShellVerdict(c.line), c.shell);
    EXPECT_EQ(ReadSetFile("CARDS.SET"), afterShell);
  }
}

TEST_F(AddCardsTest, NumbersOutsideTheSetRingTheBellAndChangeNothing) {
  for (const std::string line : {"31", "-1", "40000", "65548", "2147483647", "-32768"}) {
    MakeOpenSet(30, "3");
    EnterAndLook({line});
    EXPECT_EQ(Verdict(kFirstRow + 8), "Please check your number!") << line;
    EXPECT_EQ(AttrAt(kFirstRow + 8, kVerdictColumn), 0x1C) << line;
    EXPECT_EQ(screenless::Bells(), 1) << line;
    EXPECT_EQ(ReadSetFile("CARDS.SET"), std::vector<int16_t>(31, 0)) << line;
  }
}

TEST_F(AddCardsTest, XAndSmallXEndAtOnceWithoutAVerdict) {
  for (const std::string end : {"X", "x"}) {
    MakeOpenSet(5, "1");
    TypeLine(end);
    const uint8_t depth = WindowDepth;
    AddCards();
    EXPECT_EQ(WindowDepth, depth);
    EXPECT_FALSE(video::CursorVisible());
    EXPECT_EQ(console::TextAttr(), 0x1E) << "yellow on blue is left for the next operation";
    EXPECT_EQ(ReadSetFile("CARDS.SET"), std::vector<int16_t>(6, 0));
  }
}

TEST_F(AddCardsTest, SetNumberColoursFollowTheCount) {
  struct Case {
    int16_t count;
    std::string verdict;
    uint8_t digitsAttr;
  };
  const Case cases[] = {
      {0, "FILE:  Set #1", 0x1C},   {3, "FILE:  Set #4", 0x1F},   {4, "FILE:  Set #5", 0x90},
      {5, "FILE:  Set #6", 0x91},   {-1, "FILE:  Set #0", 0x1B},  {-12, "FILE:  Set #-11", 0x10},
      {-13, "FILE:  Set #-12", 0x1F}, {-300, "FILE:  Set #-299", 0x1F},
  };
  for (const Case& c : cases) {
    MakeOpenSet(10, "99", {0, 0, 0, 0, 0, c.count});
    EnterAndLook({"5"});
    EXPECT_EQ(Verdict(kFirstRow + 8), c.verdict) << c.count;
    EXPECT_EQ(AttrAt(kFirstRow + 8, kVerdictColumn + 12), c.digitsAttr) << c.count;
    EXPECT_EQ(ReadSetFile("CARDS.SET")[5], c.count + 1) << c.count;
  }
}

TEST_F(AddCardsTest, CountsAtOrAboveTheSetsAreDiscarded) {
  struct Case {
    std::string sets;
    int16_t count;
    bool filed;
  };
  const Case cases[] = {
      {"3", 2, true}, {"3", 3, false}, {"3", 7, false}, {"0", 0, false}, {"ab", 0, false}, {"-1", -1, false},
      {"99", 98, true}, {"$A", 9, true},
  };
  for (const Case& c : cases) {
    MakeOpenSet(10, c.sets, {0, c.count});
    EnterAndLook({"1"});
    EXPECT_EQ(Verdict(kFirstRow + 8).rfind(c.filed ? "FILE:" : "DISCARD.", 0), 0u) << c.sets << " " << c.count;
    EXPECT_EQ(ReadSetFile("CARDS.SET")[1], c.filed ? c.count + 1 : c.count) << c.sets << " " << c.count;
  }
}

TEST_F(AddCardsTest, TheEighthCardScrollsTheHeaderAway) {
  MakeOpenSet(20, "9");
  EnterAndLook({"1", "2", "3", "4", "5", "6", "7"});
  EXPECT_EQ(RowBytes(kFirstRow + 1, kLeft, kLeft + 16), "Playing with set:");
  EXPECT_EQ(RowBytes(kFirstRow + 15, kLeft, kLeft + 10), "Number --> ");  // the eighth prompt, last line

  MakeOpenSet(20, "9");
  EnterAndLook({"1", "2", "3", "4", "5", "6", "7", "8"});
  // The interior scrolled by one line: the header's empty first line is gone.
  EXPECT_EQ(RowBytes(kFirstRow, kLeft, kLeft + 16), "Playing with set:");
  EXPECT_EQ(RowBytes(kFirstRow + 14, kLeft, kLeft + 11), "Number --> 8");
  EXPECT_EQ(Verdict(kFirstRow + 14), "FILE:  Set #1");
  EXPECT_EQ(RowBytes(kFirstRow + 15, kLeft, kLeft + 10), "Number --> ");
  // The frame and the rest of the screen did not scroll.
  EXPECT_EQ(CharAt(4, 4), 0xD5);
  EXPECT_EQ(RowBytes(4, 6, 21), "Add Cards to Set");
}

TEST_F(AddCardsTest, TypedTextReachingColumnFortyIsOverwrittenByTheVerdict) {
  MakeOpenSet(20, "2");
  const std::string line = "00000000000000000000000000000017";  // 32 characters after the prompt
  EnterAndLook({line});
  EXPECT_EQ(RowBytes(kFirstRow + 8, kLeft, kVerdictColumn - 1), "Number --> " + line.substr(0, 28));
  EXPECT_EQ(Verdict(kFirstRow + 8), "FILE:  Set #1");
  EXPECT_EQ(ReadSetFile("CARDS.SET")[17], 1);
}

// A typed line longer than the rest of the row wraps; taking it back must
// clear the wrapped part too, also where the wrap scrolled the interior.
TEST_F(AddCardsTest, ALineTakenBackLeavesNoTypedCharacterBehind) {
  struct Case {
    const char* name;
    std::vector<std::string> before;  // cards typed first
    int promptRow;                    // the screen row the prompt ends on
  };
  const Case cases[] = {{"on line 9", {}, kFirstRow + 8},
                        {"on the last line, scrolled by the wrap", {"1", "2", "4", "5", "6", "7", "8"}, kFirstRow + 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeOpenSet(20, "2");
    for (const std::string& line : c.before) TypeLine(line);
    TypeText(std::string(60, '5'));  // 11 + 60 cells: two fives wrap onto the next line
    TypeText("\b\b\b\x1b");
    TypeLine("3");
    EXPECT_TRUE(StopsWaiting(AddCards));
    EXPECT_EQ(RowBytes(c.promptRow, kLeft, kVerdictColumn - 1), "Number --> 3" + std::string(27, ' '));
    EXPECT_EQ(Verdict(c.promptRow), "FILE:  Set #1");
    EXPECT_EQ(TextFrom(c.promptRow + 1, kLeft, 73), "Number -->");
    EXPECT_EQ(ReadSetFile("CARDS.SET")[3], 1);
  }
}

TEST_F(AddCardsTest, WithoutAnOpenSetTheOperationIsRefused) {
  WriteSetFile("CARDS.SET", std::vector<int16_t>(4, 0));
  StartMachine();
  EXPECT_TRUE(StopsWaiting(AddCards)) << "the refusal waits for a key";
  EXPECT_EQ(RowBytes(14, 33, 47), "No set is open.");
  EXPECT_EQ(RowBytes(15, 23, 56), "Choose one with \"Load a New File\".");
  StartMachine();
  TypeKey(keyboard::Plain(' '));
  AddCards();
  EXPECT_EQ(WindowDepth, 0);
  EXPECT_EQ(screenless::KeysLeft(), 0u);
  EXPECT_EQ(ReadSetFile("CARDS.SET"), std::vector<int16_t>(4, 0));
}

// A filed card is in the file the moment its verdict shows: a process killed
// right after it, before any close or flush, leaves the count on disk.
TEST_F(AddCardsTest, AKilledProcessLosesNoFiledCard) {
  MakeOpenSet(20, "3");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TypeLine("5");
    TypeLine("5");
    TypeLine("9");
    try {
      AddCards();
    } catch (const screenless::KeysExhausted&) {
    }
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::vector<int16_t> records = ReadSetFile("CARDS.SET");
  EXPECT_EQ(records[5], 2);
  EXPECT_EQ(records[9], 1);
}

// Every card filed is synced before the program waits for the next key:
// typed one key at a time, each filed card costs a sync and a discard none;
// typed ahead in one burst (a pasted list), the whole burst costs one.
TEST_F(AddCardsTest, FiledCardsAreSyncedBeforeEachWaitForAKey) {
  struct Case {
    const char* name;
    bool typedAhead;
    long syncs;
  };
  // The discard writes the spares file, which has its own sync.
  const Case cases[] = {{"typed key by key", false, 3}, {"typed ahead in one burst", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeOpenSet(20, "1");
    const std::string lines = "3\r4\r3\r";  // filed, filed, discarded
    if (c.typedAhead) {
      std::vector<keyboard::PcKey> burst;
      for (const char ch : lines) burst.push_back(keyboard::Plain(static_cast<uint8_t>(ch)));
      screenless::Type(burst);
    } else {
      TypeText(lines);
    }
    const long before = dosfile::RecordSyncs();
    EXPECT_TRUE(StopsWaiting(AddCards));
    EXPECT_EQ(dosfile::RecordSyncs() - before, c.syncs);
    EXPECT_FALSE(dosfile::WrittenSinceSync(OpenSet.SetFile)) << "the wait for the next number began after a sync";
    EXPECT_FALSE(dosfile::WrittenSinceSync(OpenSet.SparesFile));
    EXPECT_EQ(Verdict(kFirstRow + 10), "DISCARD.  Card in all sets.");
    const std::vector<int16_t> records = ReadSetFile("CARDS.SET");
    EXPECT_EQ(records[3], 1);
    EXPECT_EQ(records[4], 1);
    EXPECT_EQ(ReadSetFile("CARDS.SPR")[3], 1);
  }
}

}  // namespace
