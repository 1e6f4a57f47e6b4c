// SPDX-License-Identifier: MIT
// The spares file through every way of filing: the screens and the shell
// commands run in turn on one set, with the spares file compared byte for
// byte after each sequence, and the spares line the shell prints for it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/commands.h"
#include "cards/add_cards.h"
#include "cards/change_set_size.h"
#include "cards/edit_card.h"
#include "open_test_set.h"
#include "platform/program.h"
#include "setfiles/spares.h"

namespace {

using keyboard::Extended;
using keyboard::Plain;

// Replays short runs of card filing against a set called CARDS and checks what ends up in
// CARDS.SPR. Each Sequence gives the starting counts, the steps as a function and the expected
// result; the parameterised test creates the set, closes it, runs the steps, compares the spares
// file and then lists it through the shell. The screen helpers open the set, queue keys, run one
// operation and close again, so steps pass their work on through the files on disk. The last test
// instead keeps the set open while its spares file is swapped or deleted.
struct Shell {
  int code = -1;
  std::string out;
};

// A shell command run here, its standard output caught in a file.
Shell RunShell(const std::vector<std::string>& args) {
  // Text already buffered belongs to the real standard output; left unflushed, it could come out
  // in the file.
  std::fflush(stdout);
  // Keeps the real output reachable, since dup2 below closes what descriptor 1 stood for.
  const int saved = dup(1);
  const int file = open("shell.out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, 1);
  close(file);
  Shell shell;
  shell.code = RunShellCommand(args);
  dup2(saved, 1);
  close(saved);
  shell.out = ReadBytes("shell.out");
  std::remove("shell.out");
  return shell;
}

// The set CARDS opened by the screens, as the file selector opens it.
void OpenOnTheScreens() {
  StartMachine();
  OpenSet.SetFileName = "CARDS.SET";
  ASSERT_TRUE(LoadSet());
}

// The keys are queued before AddCards starts, and the closing X ends its prompts so that it
// returns.
void ScreenAdd(const std::vector<std::string>& lines) {
  OpenOnTheScreens();
  for (const std::string& line : lines) TypeLine(line);
  TypeLine("X");
  AddCards();
  CloseSetFile();
}

// Up (scan code 72) raises the count by one even past the number of sets: 2 copies in a set of 2
// become 3.
void ScreenRaise(int card) {
  OpenOnTheScreens();
  TypeLine(std::to_string(card));
  TypeKey(Extended(72));
  TypeKey(Plain(13));
  TypeKey(Plain(' '));
  EditCard();
  CloseSetFile();
}

void ScreenResize(int cards) {
  OpenOnTheScreens();
  TypeLine(std::to_string(cards));
  TypeKey(Plain(' '));
  ChangeSetSize();
  CloseSetFile();
}

void ShellRun(const std::vector<std::string>& args, int code = 0) { EXPECT_EQ(RunShell(args).code, code); }

// The bytes of a record file, record 0 first.
std::string Records(const std::vector<int16_t>& records) {
  std::string bytes;
  // Low byte first, so 258 would give 02 01.
  for (const int16_t r : records)
    bytes += std::string{static_cast<char>(r & 0xFF), static_cast<char>(static_cast<uint16_t>(r) >> 8)};
  return bytes;
}

struct Sequence {
  const char* name;
  int cards;
  std::string sets;
  std::vector<int16_t> counts;  // the set file before
  std::function<void()> steps;
  // Indexed by card number, so 5 cards take 6 records. With nullopt the file must not exist at
  // all; one full of zeros would fail.
  std::optional<std::vector<int16_t>> spares;  // the spares file after; none
  std::string line;                            // what `cardolog spares` prints
};

class SparesFiling : public ::testing::TestWithParam<Sequence> {
 protected:
  TempDir dir_;
};

TEST_P(SparesFiling, TheSparesFileHoldsTheDiscardsOfEveryWayIn) {
  const Sequence& s = GetParam();
  OpenTestSet(s.cards, s.sets, s.counts);
  CloseSetFile();
  s.steps();
  if (s.spares) {
    EXPECT_EQ(ReadBytes("CARDS.SPR"), Records(*s.spares));
  } else {
    EXPECT_FALSE(std::filesystem::exists("CARDS.SPR"));
  }
  // Runs after the file is compared, so it cannot influence that check. Without spares it must
  // still print an empty line.
  const Shell listed = RunShell({"spares", "CARDS"});
  EXPECT_EQ(listed.code, 0);
  EXPECT_EQ(listed.out, s.line + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, SparesFiling,
    ::testing::Values(
        Sequence{"FiledCardsMakeNoSparesFile", 5, "2", {0, 1}, [] { ScreenAdd({"1", "2"}); ShellRun({"add", "CARDS", "3"}); },
                 std::nullopt, ""},
        Sequence{"DiscardsOnTheScreens", 5, "1", {0, 1}, [] { ScreenAdd({"1", "1", "2", "2", "5"}); },
                 std::vector<int16_t>{0, 2, 1, 0, 0, 0}, "1 x2, 2"},
        Sequence{"DiscardsFromTheShell", 5, "1", {0, 1},
                 [] { ShellRun({"add", "CARDS", "1", "1", "2", "2", "5"}); },
                 std::vector<int16_t>{0, 2, 1, 0, 0, 0}, "1 x2, 2"},
        Sequence{"TheScreensAndTheShellAddUp", 5, "1", {0, 1, 1, 1},
                 [] {
                   // Cards 1 to 3 already have their one copy, so each number is a discard: their
                   // spares go 1, 0, 1, then 2, 1, 2, then 2, 2, 2.
                   ScreenAdd({"1", "3"});
                   ShellRun({"add", "CARDS", "1-3"});
                   ScreenAdd({"2"});
                 },
                 std::vector<int16_t>{0, 2, 2, 2, 0, 0}, "1 x2, 2 x2, 3 x2"},
        Sequence{"ADryRunWritesNone", 5, "1", {0, 1}, [] { ShellRun({"add", "--dry-run", "CARDS", "1", "1"}); },
                 std::nullopt, ""},
        Sequence{"EditCardAboveTheSetsIsASpareWithoutADiscard", 5, "2", {0, 0, 0, 2},
                 [] {
                   // Card 3 goes from 2 to 3 copies and gets no spares record; two 4s are filed
                   // and the third is discarded. The listing joins both kinds of spare as 3-4.
                   ScreenRaise(3);
                   ScreenAdd({"4", "4", "4"});
                 },
                 std::vector<int16_t>{0, 0, 0, 0, 1, 0}, "3-4"},
        Sequence{"ADiscardAndACopyBeyondTheSets", 5, "1", {0, 1},
                 [] {
                   // One spare comes from the file and one from the count of 2 in a set of 1,
                   // hence "1 x2" beside a record of 1.
                   ScreenAdd({"1"});
                   ScreenRaise(1);
                 },
                 std::vector<int16_t>{0, 1, 0, 0, 0, 0}, "1 x2"},
        Sequence{"ChangeSizeDownDropsTheSparesAbove", 8, "1", {0, 1, 1, 0, 0, 0, 1, 0, 1},
                 [] {
                   // Leaves spares of 1, 1 and 2 for cards 2, 6 and 8; the cut to 5 cards keeps
                   // only card 2's.
                   ShellRun({"add", "CARDS", "2", "6", "8", "8"});
                   ScreenResize(5);
                 },
                 std::vector<int16_t>{0, 0, 1, 0, 0, 0}, "2"},
        Sequence{"ChangeSizeUpKeepsThemAndAddsNone", 3, "1", {0, 1, 0, 1},
                 [] {
                   // Spares of 1 and 2 for cards 1 and 3 survive the growth. Of the two 6s the
                   // first is filed, the second discarded.
                   ShellRun({"add", "CARDS", "1", "3", "3"});
                   ScreenResize(6);
                   ShellRun({"add", "CARDS", "6", "6"});
                 },
                 std::vector<int16_t>{0, 1, 0, 2, 0, 0, 1}, "1, 3 x2, 6"},
        Sequence{"ChangeSizeWithoutSparesMakesNone", 3, "1", {0, 1}, [] { ScreenResize(6); }, std::nullopt, ""},
        Sequence{"ASetReplacedHasNoSpares", 5, "1", {0, 1},
                 [] {
                   // Two spares exist before the set is replaced; the 1 added afterwards is filed
                   // into the new, empty set.
                   ShellRun({"add", "CARDS", "1", "1"});
                   ShellRun({"create", "--replace", "CARDS", "5", "1", "Donruss 1986"});
                   ShellRun({"add", "CARDS", "1"});
                 },
                 std::nullopt, ""},
        Sequence{"GivenAndRemovedSparesLeaveTheFile", 5, "1", {0, 1, 1},
                 [] {
                   ScreenAdd({"1", "1", "2"});
                   ShellRun({"give", "CARDS", "1"});
                   ShellRun({"remove", "CARDS", "2", "2"});
                 },
                 std::vector<int16_t>{0, 1, 0, 0, 0, 0}, "1"}),
    [](const auto& param) { return std::string(param.param.name); });

// A spares file another program renames a new file over, or removes, while
// the screens have it open: the next discard is written nowhere and ends the
// run as the set file's own replacement does.
TEST(SparesFileTakenAway, TheNextDiscardIsRuntimeError2AndTheNewFileIsLeftAlone) {
  for (const bool replaced : {true, false}) {
    SCOPED_TRACE(replaced ? "replaced" : "removed");
    TempDir dir;
    OpenTestSet(5, "1", {0, 1, 1});
    TypeLine("1");
    // Stops at the next prompt without an X, so the set and its spares file are still open for
    // what follows.
    EXPECT_TRUE(StopsWaiting(AddCards));
    ASSERT_EQ(ReadBytes("CARDS.SPR"), Records({0, 1, 0, 0, 0, 0}));
    if (replaced) {
      // The 7 for card 5 matches nothing this test files, so a write to the new file would show.
      WriteBytes("other.tmp", Records({0, 0, 0, 0, 0, 7}));
      ASSERT_EQ(std::rename("other.tmp", "CARDS.SPR"), 0);
    } else {
      ASSERT_EQ(std::remove("CARDS.SPR"), 0);
    }
    TypeLine("2");
    // Stays 0 if no ProgramEnd is thrown, which fails the check below.
    int code = 0;
    try {
      AddCards();
    } catch (const program::ProgramEnd& end) {
      code = end.code;
    }
    EXPECT_EQ(code, 2);
    if (replaced) {
      EXPECT_EQ(ReadBytes("CARDS.SPR"), Records({0, 0, 0, 0, 0, 7}));
    } else {
      EXPECT_FALSE(std::filesystem::exists("CARDS.SPR"));
    }
  }
}

}  // namespace
