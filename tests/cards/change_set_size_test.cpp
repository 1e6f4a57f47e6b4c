// SPDX-License-Identifier: MIT
#include "cards/change_set_size.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cards/add_cards.h"
#include "held_elsewhere.h"
#include "open_test_set.h"
#include "platform/program.h"
#include "ui/windows.h"

namespace {

using keyboard::Plain;

// Runs ChangeSetSize on small sets in a temporary directory and checks both sides of the result:
// the files left on disk and the globals of the open set, such as TotalCards and SetFileName. Each
// test opens a set, queues the new size and, where the call is to return, one more key for the
// closing message. Without that key StopsWaiting halts the operation with its window open, so that
// the screen can be read.
class ChangeSetSizeTest : public ::testing::Test {
 protected:
  TempDir dir_;
};

// Record 0 is 0 and record i holds i, so a lost or shifted record shows up in a comparison.
// Counts(3) is {0, 1, 2, 3}: a set of n cards has n + 1 records.
std::vector<int16_t> Counts(int cards) {
  std::vector<int16_t> records{0};
  for (int i = 1; i <= cards; ++i) records.push_back(static_cast<int16_t>(i));
  return records;
}

TEST_F(ChangeSetSizeTest, ASmallerSizeDropsTheLastCardsAndALargerOneAddsEmptyOnes) {
  struct Case {
    std::string typed;
    std::vector<int16_t> after;
  };
  const Case cases[] = {
      {"5", {0, 1, 2, 3, 4, 5}},
      {"8", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"11", {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0}},
      {"1", {0, 1}},
  };
  for (const Case& c : cases) {
    OpenTestSet(8, "2", Counts(8));
    const std::string info = ReadBytes("CARDS.INF");
    TypeLine(c.typed);
    TypeKey(Plain(' '));
    ChangeSetSize();
    EXPECT_EQ(ReadSetFile("CARDS.SET"), c.after) << c.typed;
    EXPECT_EQ(OpenSet.TotalCards, static_cast<int32_t>(c.after.size()) - 1) << "the open set has the new size";
    EXPECT_TRUE(IsSetOpen());
    EXPECT_FALSE(std::filesystem::exists("CARDS.NEW"));
    EXPECT_EQ(ReadBytes("CARDS.INF"), info);
    EXPECT_EQ(WindowDepth, 0);
  }
}

TEST_F(ChangeSetSizeTest, TheMessagesStandInsideTheFrame) {
  OpenTestSet(8, "2");
  TypeLine("5");
  EXPECT_TRUE(StopsWaiting(ChangeSetSize));
  // Columns 21..63 are 43 cells. The 20 characters of this message leave 23, so it starts at
  // offset 11, and the 12 of "Press a key." leave 31, so that starts at 15.
  EXPECT_EQ(TextFrom(13, 21, 63).find("Conversion complete."), 11u);
  EXPECT_EQ(TextFrom(15, 21, 63).find("Press a key."), 15u);
}

TEST_F(ChangeSetSizeTest, AddCardsSeesTheNewSize) {
  OpenTestSet(8, "2");
  TypeLine("4");
  TypeKey(Plain(' '));
  ChangeSetSize();
  // Card 5 exists in the set of 8 but not in the new one of 4, so the refusal shows that AddCards
  // uses the new total.
  TypeLine("5");
  EXPECT_TRUE(StopsWaiting(AddCards));
  EXPECT_EQ(TextFrom(13, 44, 73), "Please check your number!");
  EXPECT_EQ(TextFrom(7, 5, 73), "Total cards:  4");
}

TEST_F(ChangeSetSizeTest, NumbersThatMakeNoSetAreRefusedBeforeAnyFileIsTouched) {
  for (const std::string typed : {"0", "-3", "abc", "", "40000"}) {
    OpenTestSet(3, "2", Counts(3));
    TypeLine(typed);
    EXPECT_TRUE(StopsWaiting(ChangeSetSize)) << typed;
    EXPECT_NE(TextFrom(13, 21, 63).find("A set has 1 to 32767 cards."), std::string::npos) << typed;
    EXPECT_EQ(ReadSetFile("CARDS.SET"), Counts(3)) << typed;
    EXPECT_FALSE(std::filesystem::exists("CARDS.NEW")) << typed;
    EXPECT_EQ(OpenSet.TotalCards, 3);
  }
}

TEST_F(ChangeSetSizeTest, ALowerCaseSetKeepsItsOneName) {
  WriteSetFile("cards.set", Counts(3));
  WriteBytes("cards.inf", "Lower case\r\n2\r\n");
  StartMachine();
  OpenSet.SetFileName = "cards.set";
  LoadSet();
  TypeLine("2");
  TypeKey(Plain(' '));
  ChangeSetSize();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"cards.inf", "cards.set"}));
  EXPECT_EQ(OpenSet.SetFileName, "cards.set");
  EXPECT_EQ(ReadSetFile("cards.set"), Counts(2));
}

// The new file is the set file from its creation on: locked before its first
// record, and kept open as SetFile after the rename, so that the name never
// means an unlocked file and the old file's descriptor is given back.
TEST_F(ChangeSetSizeTest, TheNewSetFileKeepsTheSetsLock) {
  // Files only: the one watch of the process's files (an anonymous inode) is
  // made at the first write, whichever test that is in.
  const auto openDescriptors = [] {
    return std::count_if(std::filesystem::directory_iterator("/proc/self/fd"), {}, [](const auto& entry) {
      std::error_code error;
      return std::filesystem::read_symlink(entry.path(), error).string().rfind("anon_inode:", 0) != 0;
    });
  };
  OpenTestSet(8, "2", Counts(8));
  const auto before = openDescriptors();
  TypeLine("5");
  EXPECT_TRUE(StopsWaiting(ChangeSetSize)) << "at \"Press a key.\"";
  EXPECT_FALSE(LockableElsewhere("CARDS.SET"));
  EXPECT_EQ(openDescriptors(), before);
  OpenSet.CardCount = 99;
  WriteCardCount(5);
  EXPECT_EQ(ReadSetFile("CARDS.SET"), (std::vector<int16_t>{0, 1, 2, 3, 4, 99})) << "SetFile is the file of that name";
}

// A new file that another program holds is not emptied under it: the size
// change stops with run-time error 32 and the set is as it was.
}  // namespace
