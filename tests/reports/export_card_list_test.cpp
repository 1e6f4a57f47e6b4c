// SPDX-License-Identifier: MIT
#include "reports/export_card_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "open_test_set.h"
#include "ui/windows.h"

namespace {

using keyboard::Plain;

// Exports the open card set to CARDS.TXT and compares the file byte for byte, with one row per
// card and an X for each set that holds it. Each test runs in its own temporary directory and
// opens a set with chosen counts. The helper queues its keys before it starts the export, because
// the export waits for them.
class ExportTest : public ::testing::Test {
 protected:
  void Export(keyboard::PcKey first = Plain(13)) {
    TypeKey(first);
    // This second key answers the message at the end; without it the export would still be
    // waiting.
    TypeKey(Plain(' '));
    ExportCardList();
  }
  TempDir dir_;
};

const std::string kHead = "; CARDOLOG v2.01 Export for Set CARDS.SET\r\n;\r\n;Card    \r\n\r\n";

TEST_F(ExportTest, CellsMarkTheSetsThatHoldTheCard) {
  // Index 0 of the counts belongs to no card. Card 1 has count 2, so it is marked in the first two
  // of three sets.
  OpenTestSet(2, "3", {0, 2, 0});
  Export();
  EXPECT_EQ(ReadBytes("CARDS.TXT"), kHead + ";----    -  -  -  \r\n" + "1        X  X     \r\n" + "2                 \r\n");
  EXPECT_EQ(WindowDepth, 0);
  EXPECT_FALSE(std::filesystem::exists("CARDS.TXT.NEW"));
}

TEST_F(ExportTest, CardColumnsWidenPerFurtherDigit) {
  EXPECT_EQ(CardColumn(1), "1        ");
  EXPECT_EQ(CardColumn(12), "12       ");
  EXPECT_EQ(CardColumn(123), "123      ");
  EXPECT_EQ(CardColumn(1234), "1234      ");
  EXPECT_EQ(CardColumn(12345), "12345      ");
}

TEST_F(ExportTest, CountsBelowZeroAndAboveTheSets) {
  // A count of -1 marks nothing, and 5 marks just the two sets there are.
  OpenTestSet(3, "2", {0, -1, 5, 1});
  Export();
  EXPECT_EQ(ReadBytes("CARDS.TXT"),
            kHead + ";----    -  -  \r\n" + "1              \r\n" + "2        X  X  \r\n" + "3        X     \r\n");
}

TEST_F(ExportTest, NoCardsOrNoSets) {
  OpenTestSet(0, "2");
  Export();
  EXPECT_EQ(ReadBytes("CARDS.TXT"), kHead + ";----    -  -  \r\n");
  OpenTestSet(2, "0", {0, 1, 1});
  Export();
  EXPECT_EQ(ReadBytes("CARDS.TXT"), kHead + ";----    \r\n" + "1        \r\n" + "2        \r\n");
}

TEST_F(ExportTest, EscExportsAllTheSameAndASecondExportReplacesTheFirst) {
  OpenTestSet(1, "1", {0, 0});
  WriteBytes("CARDS.TXT", "an old export that is much longer than the new one\r\n");
  Export(Plain(27));
  EXPECT_EQ(ReadBytes("CARDS.TXT"), kHead + ";----    -  \r\n" + "1           \r\n");
}

TEST_F(ExportTest, FourDigitCardNumbers) {
  std::vector<int16_t> records(1001, 0);
  records[1000] = 1;
  OpenTestSet(1000, "1", records);
  Export();
  const std::string text = ReadBytes("CARDS.TXT");
  // Card 1000 makes its column one character wider, so its X stands one place further right.
  EXPECT_NE(text.find("\r\n999      " "   \r\n1000      X  \r\n"), std::string::npos);
}

TEST_F(ExportTest, TheEndMessageWaitsForAKey) {
  OpenTestSet(12, "1");
  TypeKey(Plain(13));
  EXPECT_TRUE(StopsWaiting(ExportCardList));
  EXPECT_EQ(TextFrom(18, 25, 68).find("Done!  Press a key."), 13u);
}

}  // namespace
