// SPDX-License-Identifier: MIT
// The filing rule by itself, as the screen and the shell's add both use it:
// count c goes into set #c+1 while c is below the sets to complete, and the
// raised count is in the set file at once.
#include "cards/filing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "open_test_set.h"
#include "platform/files/record_files.h"

namespace {

struct FilingCase {
  const char* name;
  int cards;
  std::string sets;  // the info file's second line
  int32_t card;      // the number filed
  int16_t count;     // its count before
  Filing::Verdict verdict;
  int set;           // File: the set it goes into
};

void PrintTo(const FilingCase& c, std::ostream* os) { *os << c.name; }

class FilingRule : public ::testing::TestWithParam<FilingCase> {
 protected:
  TempDir dir_;
};

using V = Filing::Verdict;

TEST_P(FilingRule, GivesTheVerdictAndWritesOnlyAFiledCount) {
  const FilingCase& c = GetParam();
  std::vector<int16_t> records(static_cast<std::size_t>(c.cards) + 1, 7);
  const bool inSet = c.card >= 0 && c.card <= c.cards;
  if (inSet) records[static_cast<std::size_t>(c.card)] = c.count;
  OpenTestSet(c.cards, c.sets, records);
  const Filing filing = FileCardNumber(c.card);
  EXPECT_EQ(filing.verdict, c.verdict);
  if (c.verdict == V::File) {
    EXPECT_EQ(filing.set, c.set);
  }
  if (c.verdict != V::Refused) {
    EXPECT_EQ(filing.count, c.count) << "the count before filing";
  }
  std::vector<int16_t> after = records;
  if (c.verdict == V::File) after[static_cast<std::size_t>(c.card)] = static_cast<int16_t>(c.count + 1);
  EXPECT_EQ(ReadSetFile("CARDS.SET"), after) << "in the file at once, before any flush";
  EXPECT_EQ(dosfile::WrittenSinceSync(OpenSet.SetFile), c.verdict == V::File) << "only a filed card writes";
}

INSTANTIATE_TEST_SUITE_P(
    Cards, FilingRule,
    ::testing::Values(
        FilingCase{"AFirstCopyGoesIntoSetOne", 10, "3", 4, 0, V::File, 1},
        FilingCase{"AThirdCopyGoesIntoSetThree", 10, "3", 4, 2, V::File, 3},
        FilingCase{"ACardEverySetHoldsIsADiscard", 10, "3", 4, 3, V::Discard, 0},
        FilingCase{"ACountAboveTheSetsIsADiscard", 10, "3", 4, 9, V::Discard, 0},
        FilingCase{"ANegativeCountGoesIntoTheSetItNames", 10, "3", 4, -2, V::File, -1},
        FilingCase{"NoSetsToCompleteDiscardsEveryCard", 10, "0", 4, 0, V::Discard, 0},
        FilingCase{"ANonNumericSetsLineIsNoSets", 10, "ab", 4, 0, V::Discard, 0},
        FilingCase{"AHexadecimalSetsLineCounts", 10, "$A", 4, 9, V::File, 10},
        FilingCase{"RecordZeroIsACardToo", 10, "3", 0, 0, V::File, 1},
        FilingCase{"TheLastCardIsFiled", 10, "3", 10, 1, V::File, 2},
        FilingCase{"PastTheLastCardIsRefused", 10, "3", 11, 0, V::Refused, 0},
        FilingCase{"ANegativeNumberIsRefused", 10, "3", -1, 0, V::Refused, 0},
        FilingCase{"TheLastSixteenBitNumberIsFiled", 32768, "3", 32767, 0, V::File, 1},
        FilingCase{"ANumberBeyondSixteenBitsIsRefusedThoughTheSetIsLarger", 32768, "3", 32768, 0, V::Refused, 0}),
    [](const ::testing::TestParamInfo<FilingCase>& param) { return std::string(param.param.name); });

// The screens' records and the shell's cards differ in record 0 alone.
TEST(RecordsAndCards, RecordZeroIsARecordOfTheSetButNoCard) {
  TempDir dir;
  OpenTestSet(10, "2", std::vector<int16_t>(11, 0));
  struct Case {
    int32_t n;
    bool record, card;
  };
  for (const Case c : {Case{-1, false, false}, Case{0, true, false}, Case{1, true, true}, Case{10, true, true},
                       Case{11, false, false}}) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(IsRecordOfSet(c.n), c.record);
    EXPECT_EQ(IsCard(c.n), c.card);
  }
}

}  // namespace
