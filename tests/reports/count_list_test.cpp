// SPDX-License-Identifier: MIT
#include "reports/count_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The export of a set of 12 cards and 3 sets, as WriteCardList writes it.
const std::string kExportHead =
    "; CARDOLOG v2.01 Export for Set T.SET\r\n;\r\n;Card    \r\n\r\n;----    -  -  -  \r\n";

// One input text with the outcome expected for it: the counts read, or the refused lines with
// their reasons. A case that expects refusals leaves counts empty, since the test does not compare
// them then.
struct ListCase {
  const char* name;
  std::string text;
  std::vector<CountOfCard> counts;
  std::vector<RefusedLine> refused;
};

class ReadCountListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ReadCountListTest, CountsOrEveryRefusedLineWithItsReason) {
  // The set has 12 cards and 3 sets, so card 13 and a fourth mark are the first values out of
  // range.
  const CountList list = ReadCountList(GetParam().text, 12, 3);
  EXPECT_EQ(list.refused, GetParam().refused);
  if (GetParam().refused.empty()) {
    EXPECT_EQ(list.counts, GetParam().counts);
  }
}

// In the export form the marks stand at offsets 9, 12 and 15 of the line, and a card's count is
// the number of marks without a gap; a mark at offset 8 spoils the line. In the CARD COUNT form,
// blanks may surround the separator, but "7 1 2" is refused because everything after the first
// separator must be one number. A heading such as "Card,Count" passes only on the first line, even
// behind a byte order mark.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadCountListTest,
    ::testing::Values(
        ListCase{"ExportMarks",
                 kExportHead + "1        X  X     \r\n2        X        \r\n3                 \r\n"
                               "10       X  X  X  \r\n",
                 {{1, 2, true}, {2, 1, true}, {3, 0, true}, {10, 3, true}},
                 {}},
        ListCase{"ExportWithEndBlanksCut", kExportHead + "1        X\n2\n12       X  X  X\n",
                 {{1, 1, true}, {2, 0, true}, {12, 3, true}}, {}},
        ListCase{"ExportGapInMarks", kExportHead + "4        X     X  \r\n", {}, {{6, "set 3 is marked but set 2 is not"}}},
        ListCase{"ExportMarkBeyondTheSets", kExportHead + "4        X  X  X  X\r\n", {}, {{6, "a mark beyond the set's 3 sets"}}},
        ListCase{"ExportColumnShifted", kExportHead + "4       X\r\n", {}, {{6, "not a card line of the export"}}},
        ListCase{"ExportTabs", kExportHead + "4\tX\r\n", {}, {{6, "not a card line of the export"}}},
        ListCase{"ExportOtherMark", kExportHead + "4        Y\r\n", {}, {{6, "not a card line of the export"}}},
        ListCase{"Separators", "1 2\n2,3\n3;4\n4 x 5\n5x6\n6 X 7\n7 , -1\n8\t9\n",
                 {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, -1}, {8, 9}}, {}},
        ListCase{"HeaderAndBlankLinesAndCrLf", "\xEF\xBB\xBF" "Card,Count\r\n\r\n12,1\r\n  \r\n1,32767\r\n",
                 {{12, 1}, {1, 32767}}, {}},
        ListCase{"CountLimits", "1 -32768\n2 32768\n3 -32769\n", {},
                 {{2, "count 32768 is outside -32768 to 32767"}, {3, "count -32769 is outside -32768 to 32767"}}},
        ListCase{"CardsOutsideTheSet", "0 1\n13 1\n-1 1\n", {},
                 {{1, "card 0 is not a card of this set (1 to 12)"},
                  {2, "card 13 is not a card of this set (1 to 12)"},
                  {3, "card -1 is not a card of this set (1 to 12)"}}},
        ListCase{"CardTwice", "5 1\n6 1\n5 2\n", {}, {{3, "card 5 is given twice (first on line 1)"}}},
        ListCase{"WordsAfterTheFirstLine", "5 1\nCard,Count\n", {}, {{2, "'Card' is not a card number"}}},
        ListCase{"NoCountOrBadCount", "5\n6 two\n7 1 2\n", {},
                 {{1, "not CARD COUNT: no count"},
                  {2, "not CARD COUNT: 'two' is not a count"},
                  {3, "not CARD COUNT: '1 2' is not a count"}}},
        ListCase{"CardNotANumber", "5a 1\n", {}, {{1, "'5a' is not a card number"}}},
        ListCase{"Empty", "", {}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
