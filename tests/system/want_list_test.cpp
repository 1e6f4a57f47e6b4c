// SPDX-License-Identifier: MIT
#include "system/want_list.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// "1:2-4 1:7x2 | 3:'12a' not a number": each range with its line (and its
// copies), then each word not read.
std::string Shown(std::string_view pasted) {
  std::string text;
  // Ranges arrive through the callback during the read, while the unread words come back as the
  // return value. They therefore stand after the ranges whatever their place in the paste: 12a, 13
  // shows 1:13 first and the report on 12a after it.
  const std::vector<UnreadWord> unread = ReadWantList(pasted, [&](const WantedCards& c) {
    if (!text.empty()) text += ' ';
    text += std::to_string(c.line) + ":" + std::to_string(c.range.first);
    if (c.range.last != c.range.first) text += "-" + std::to_string(c.range.last);
    // A count of 1 is left out, so 23 x2 shows as 1:23x2 and a plain 17 as 1:17.
    if (c.copies != 1) text += "x" + std::to_string(c.copies);
  });
  for (const UnreadWord& w : unread)
    text += " | " + std::to_string(w.line) + ":'" + w.word + "' " + w.reason;
  return text;
}

struct PasteCase {
  const char* name;
  std::string text;
  std::string read;
};

class ReadWantListTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(ReadWantListTest, ReadsThePastedForm) { EXPECT_EQ(Shown(GetParam().text), GetParam().read); }

// Line numbers start at 1 and run on over headings and blank lines: in MissingOfTheDirectory the
// second set's cards stand on the fifth line, hence 5:2-3. A CR LF pair ends one line, not two. In
// "set 1: 1, 7" the number before the colon belongs to the label, and the 89 in "12 Griffey rookie
// 89" is not taken for a card.
INSTANTIATE_TEST_SUITE_P(
    Pastes, ReadWantListTest,
    ::testing::Values(
        PasteCase{"Commas", "1-6, 8-20", "1:1-6 1:8-20"},
        PasteCase{"BlanksAndTabsAndNoBlankAfterComma", "3 5\t7,9,,11", "1:3 1:5 1:7 1:9 1:11"},
        PasteCase{"HashSigns", "#1, #2, #4-7", "1:1 1:2 1:4-7"},
        PasteCase{"HashesWithoutBlanks", "#1#2#4-7", "1:1 1:2 1:4-7"},
        PasteCase{"LineEndsOfEveryKind", "1\n2\r\n3\r4\n", "1:1 2:2 3:3 4:4"},
        PasteCase{"ForumLabel", "need 1-6, 8-20", "1:1-6 1:8-20"},
        PasteCase{"LabelOfWordsWithColon", "Still looking for: #3, #9", "1:3 1:9"},
        PasteCase{"TrailingTextIgnored", "12 Griffey rookie 89\n14 (thanks!)", "1:12 2:14"},
        PasteCase{"SentenceFullStop", "I need 1, 2 and 5.\n4-6.", "1:1 1:2 2:4-6"},
        PasteCase{"MissingsOwnLines", "set 1: 1, 7\nset 2: 1-2, 6-7, 10\nset 3: \n", "1:1 1:7 2:1-2 2:6-7 2:10"},
        PasteCase{"MissingOfTheDirectory",
                  "F.SET  Fleer 1986\nset 1: 4\n\nT.SET  Topps 1990\nset 1: 2-3\n"
                  "BAD.SET  cannot be read: Runtime error 2 at open BAD.INF\n",
                  "2:4 5:2-3"},
        PasteCase{"SparesLineWithCopies", "17, 23 x2, 40-44, 50x3, 60 X 2", "1:17 1:23x2 1:40-44 1:50x3 1:60x2"},
        PasteCase{"RangeWithBlanksAroundTheDash", "1 - 6, 9", "1:1-6 1:9"},
        PasteCase{"WordProcessorDashes", "1\xE2\x80\x93" "6, 8\xE2\x80\x94" "9", "1:1-6 1:8-9"},
        PasteCase{"NumberLikeWordsReported", "12a, 13, 1-, 9-3, 14", "1:13 1:14 | 1:'12a' not a number | 1:'1-' not a number | 1:'9-3' the first card is above the last"},
        PasteCase{"NumbersOutsideAnySetStillRead", "0, -4, 99999", "1:0 1:-4 1:99999"},
        PasteCase{"Empty", "", ""}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
