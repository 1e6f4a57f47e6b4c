// SPDX-License-Identifier: MIT
#include "system/card_ranges.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Checks three steps for cards: text parsed into a range of two numbers, single cards gathered
// into ranges, and ranges printed as text. The parser runs over a table of named cases, in which
// nullopt stands for text refused as a whole. The builder and the printer get short lists,
// compared with results written out by hand.
struct ParseCase {
  const char* name;
  std::string text;
  std::optional<CardRange> range;
};

class ParseCardRangeTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCardRangeTest, TakesOnlyTwoWholeNumbers) {
  EXPECT_EQ(ParseCardRange(GetParam().text), GetParam().range);
}

// The dash is both sign and separator: in 3--2 the first one parts the numbers and the second
// belongs to -2. A reversed pair such as 9-3 still parses, so a result does not promise that first
// is at or below last.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseCardRangeTest,
    ::testing::Values(ParseCase{"Plain", "10-20", CardRange{10, 20}}, ParseCase{"OneCard", "7-7", CardRange{7, 7}},
                      ParseCase{"Reversed", "9-3", CardRange{9, 3}},
                      ParseCase{"Hexadecimal", "$0A-$10", CardRange{10, 16}},
                      ParseCase{"SignedFirst", "-2-3", CardRange{-2, 3}},
                      ParseCase{"SignedLast", "3--2", CardRange{3, -2}},
                      ParseCase{"SingleNumber", "12", std::nullopt},
                      ParseCase{"NegativeNumber", "-12", std::nullopt},
                      ParseCase{"NoLast", "12-", std::nullopt}, ParseCase{"NoFirst", "-", std::nullopt},
                      ParseCase{"BlankBeforeDash", "1 -5", std::nullopt},
                      ParseCase{"BlankAfterDash", "1- 5", std::nullopt},
                      ParseCase{"LeadingBlank", " 1-5", std::nullopt},
                      ParseCase{"Letters", "a-b", std::nullopt}, ParseCase{"ThreeParts", "1-2-3", std::nullopt},
                      ParseCase{"TooLarge", "1-99999999999", std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

std::vector<CardRange> Built(std::initializer_list<int32_t> cards) {
  RangeBuilder builder;
  for (const int32_t card : cards) builder.Add(card);
  return builder.Ranges();
}

TEST(RangeBuilder, NeighboursJoinAndGapsPart) {
  EXPECT_EQ(Built({}), std::vector<CardRange>{});
  EXPECT_EQ(Built({5}), (std::vector<CardRange>{{5, 5}}));
  // A card one above the last extends the range, so 2, 3, 4 give {2, 4}; 7 leaves out 5 and 6 and
  // starts {7, 7}.
  EXPECT_EQ(Built({2, 3, 4, 7, 12, 13, 14, 15}), (std::vector<CardRange>{{2, 4}, {7, 7}, {12, 15}}));
  EXPECT_EQ(Built({1, 3, 5}), (std::vector<CardRange>{{1, 1}, {3, 3}, {5, 5}}));
}

TEST(RangesText, TheWantListForm) {
  EXPECT_EQ(RangesText({}), "");
  EXPECT_EQ(RangesText({{7, 7}}), "7");
  EXPECT_EQ(RangesText({{7, 8}}), "7-8");
  EXPECT_EQ(RangesText({{2, 4}, {7, 7}, {12, 15}}), "2-4, 7, 12-15");
}

}  // namespace
