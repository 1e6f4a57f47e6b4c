// SPDX-License-Identifier: MIT
#include "system/spare_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how spares, given as pairs of card number and copies, are written as one line of text and
// how their copies are added up. The lines come from a table run through one parameterised test;
// the total has a test of its own.
struct TextCase {
  const char* name;
  std::vector<CardCopies> spares;
  std::string text;
};

class SparesTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(SparesTextTest, SinglesRunAsRangesAndSeveralCopiesStandAlone) {
  EXPECT_EQ(SparesText(GetParam().spares), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SparesTextTest,
    ::testing::Values(TextCase{"None", {}, ""}, TextCase{"One", {{17, 1}}, "17"},
                      TextCase{"Neighbours", {{7, 1}, {8, 1}}, "7-8"},
                      TextCase{"TheTradeBox", {{17, 1}, {23, 2}, {40, 1}, {41, 1}, {42, 1}, {43, 1}, {44, 1}},
                               "17, 23 x2, 40-44"},
                      TextCase{"SeveralCopiesPartARun", {{40, 1}, {41, 3}, {42, 1}}, "40, 41 x3, 42"},
                      TextCase{"SeveralCopiesOnly", {{1, 2}, {2, 12}}, "1 x2, 2 x12"},
                      TextCase{"GapsPartRuns", {{1, 1}, {2, 1}, {4, 1}, {32767, 1}}, "1-2, 4, 32767"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SpareCopies, CountsEveryCopy) {
  EXPECT_EQ(SpareCopies({}), 0);
  // 1 + 2 + 32767 is 32770, three above the largest int16_t, so the sum needs a type wider than 16
  // bits.
  EXPECT_EQ(SpareCopies({{17, 1}, {23, 2}, {40, 32767}}), 32770);
}

}  // namespace
