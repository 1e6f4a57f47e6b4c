// SPDX-License-Identifier: MIT
#include "cards/change_sets_to_complete.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "cards/add_cards.h"
#include "open_test_set.h"
#include "platform/program.h"
#include "ui/windows.h"

namespace {

using keyboard::Plain;

// Runs ChangeSetsToComplete on typed keys and compares the places where the number shows: the info
// file's second line, the fields of OpenSet and the screen. Each test opens a set and queues its
// keys before the call, because the operation reads them while it runs. A run that should return
// is called directly and must leave no window open; a run to be looked at while it waits for a key
// goes through StopsWaiting.
class ChangeSetsToCompleteTest : public ::testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(ChangeSetsToCompleteTest, ANewNumberIsWrittenWithTheFirstLineUnchanged) {
  OpenTestSet(5, "2");
  // This long line replaces the info file after the set was opened, and the set is not loaded
  // again, so the expected first line has to come from the file, uncut.
  const std::string longName(300, 'N');
  WriteBytes("CARDS.INF", longName + "\r\n2\r\n");
  TypeLine("5");
  TypeKey(Plain(' '));
  ChangeSetsToComplete();
  EXPECT_EQ(ReadBytes("CARDS.INF"), longName + "\r\n5\r\n");
  EXPECT_EQ(OpenSet.SetsToComplete, 5);
  EXPECT_EQ(OpenSet.SetsToCompleteText, "5");
  EXPECT_FALSE(std::filesystem::exists("CARDS.INF.NEW"));
  EXPECT_EQ(WindowDepth, 0);

  // The next AddCards names the new number, and a reopened set reads it.
  EXPECT_TRUE(StopsWaiting(AddCards));
  EXPECT_EQ(TextFrom(8, 5, 73), "Making 5 sets.");
  LoadSet();
  EXPECT_EQ(OpenSet.SetsToComplete, 5);
}

TEST_F(ChangeSetsToCompleteTest, NumbersTheInfoFileCannotHoldAreRefused) {
  // 0 and 100 are the nearest numbers outside 1 to 99. The trailing blank in "5 " is refused too.
  for (const std::string typed : {"0", "100", "-2", "abc", "5 "}) {
    OpenTestSet(5, "2");
    TypeLine(typed);
    EXPECT_TRUE(StopsWaiting(ChangeSetsToComplete)) << typed;
    EXPECT_NE(TextFrom(13, 21, 63).find("Please type a number from 1 to 99."), std::string::npos) << typed;
    EXPECT_EQ(ReadBytes("CARDS.INF"), "Donruss 1986\r\n2\r\n");
    EXPECT_EQ(OpenSet.SetsToComplete, 2);
  }
}

TEST_F(ChangeSetsToCompleteTest, AnEmptyLineOrEscChangesNothing) {
  // No key is queued for a closing message, so these runs must return without one. In the third
  // case a 7 is already typed and must not be stored.
  for (const auto& keys : std::vector<std::vector<keyboard::PcKey>>{{Plain(13)}, {Plain(27)},
                                                                     {Plain('7'), Plain(27), Plain(27)}}) {
    OpenTestSet(5, "2");
    screenless::TypeEach(keys);
    ChangeSetsToComplete();
    EXPECT_EQ(WindowDepth, 0);
    EXPECT_EQ(ReadBytes("CARDS.INF"), "Donruss 1986\r\n2\r\n");
    EXPECT_EQ(OpenSet.SetsToComplete, 2);
  }
}

// A read-only info file is not replaced: the program ends as it does for a
// read-only set file, and nothing is written.
TEST_F(ChangeSetsToCompleteTest, AReadOnlyInfoFileIsRunTimeError5) {
  if (geteuid() == 0) GTEST_SKIP() << "root passes permission checks";
  OpenTestSet(5, "2");
  ASSERT_EQ(chmod("CARDS.INF", 0444), 0);
  TypeLine("5");
  TypeKey(Plain(' '));
  // The run-time error arrives as a ProgramEnd exception, so the line after the call is reached
  // only if the operation returns.
  try {
    ChangeSetsToComplete();
    ADD_FAILURE() << "the read-only info file was replaced";
  } catch (const program::ProgramEnd& end) {
    EXPECT_EQ(end.code, 5);
    EXPECT_EQ(end.message, "Runtime error 5 at open CARDS.INF");
  }
  EXPECT_EQ(ReadBytes("CARDS.INF"), "Donruss 1986\r\n2\r\n");
  struct stat st {};
  ASSERT_EQ(stat("CARDS.INF", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_FALSE(std::filesystem::exists("CARDS.INF.NEW"));
  EXPECT_EQ(OpenSet.SetsToComplete, 2);
}

}  // namespace
