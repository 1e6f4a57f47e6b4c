// SPDX-License-Identifier: MIT
#include "system/parse_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case {
  std::string text;
  int32_t result;
  int16_t error;
};

const Case kCases[] = {
    // Accepted forms.
    {"12", 12, 0},
    {"  12", 12, 0},
    {"+12", 12, 0},
    {"-12", -12, 0},
    {"0", 0, 0},
    {"-0", 0, 0},
    {"007", 7, 0},
    {"$0C", 12, 0},
    {"$ff", 255, 0},
    {"$aBc", 0xABC, 0},
    {"-$10", -16, 0},
    {"+$10", 16, 0},
    {"2147483647", 2147483647, 0},
    {"-2147483647", -2147483647, 0},
    {"$7FFFFFFF", 2147483647, 0},
    {"$80000000", -2147483647 - 1, 0},
    {"$FFFFFFFF", -1, 0},
    {"-$FFFFFFFF", 1, 0},
    {"-$80000000", -2147483647 - 1, 0},
    {"$00000000F", 15, 0},
    {"$000000000000FFFFFFFF", -1, 0},
    // Overflow: the digit that would go past the limit is the one not accepted.
    {"2147483648", 0, 10},
    {"-2147483648", 0, 11},
    {"99999999999", 0, 10},
    {"0002147483648", 0, 13},
    {"$123456789", 0, 10},
    {"$100000000", 0, 10},
    // Where digits were needed and the text ended.
    {"", 0, 1},
    {"   ", 0, 4},
    {"-", 0, 2},
    {"+", 0, 2},
    {"$", 0, 2},
    {"-$", 0, 3},
    {"  -", 0, 4},
    // A character that does not belong.
    {"12 ", 0, 3},
    {"1.5", 0, 2},
    {"X", 0, 1},
    {"12X", 0, 3},
    {"\t12", 0, 1},
    {"+-5", 0, 2},
    {"--5", 0, 2},
    {"- 5", 0, 2},
    {"5-", 0, 2},
    {"$G", 0, 2},
    {"$1G", 0, 3},
    {"12$", 0, 3},
    {"1F", 0, 2},
    {"$ 1", 0, 2},
    {" $-1", 0, 3},
};

TEST(ParseNumber, GivesTheValueOrThePositionOfTheFirstCharacterItRefuses) {
  for (const Case& c : kCases) {
    ParseError = -99;
    EXPECT_EQ(ParseNumber(c.text), c.result) << "text \"" << c.text << "\"";
    EXPECT_EQ(ParseError, c.error) << "text \"" << c.text << "\"";
  }
}

TEST(ParseNumber, SuccessClearsAnEarlierError) {
  ParseNumber("X");
  ASSERT_EQ(ParseError, 1);
  EXPECT_EQ(ParseNumber("5"), 5);
  EXPECT_EQ(ParseError, 0);
}

TEST(ParseNumber, ErrorPositionCountsIntoA255CharacterText) {
  const std::string text = std::string(250, ' ') + "12.50";
  EXPECT_EQ(ParseNumber(text), 0);
  EXPECT_EQ(ParseError, 253);
}

// A typed card number: blanks and tabs at either end do not count, anything
// else that is not part of the number makes the line no number at all.
TEST(TypedNumber, IsTheWholeLineAsANumberOrNothing) {
  struct Line {
    std::string text;
    std::optional<int32_t> number;
  };
  const Line lines[] = {
      {"12", 12},         {"12 ", 12},       {"  12\t", 12},    {"\t 12 \t", 12}, {"0", 0},
      {"$0", 0},          {"+0", 0},         {"-0", 0},         {"-7", -7},        {" $0C ", 12},
      {"", std::nullopt}, {" \t ", std::nullopt}, {"1O", std::nullopt}, {"7,", std::nullopt},
      {"1 2", std::nullopt}, {"X", std::nullopt}, {"12\n", std::nullopt}, {"99999999999", std::nullopt},
  };
  for (const Line& line : lines) EXPECT_EQ(TypedNumber(line.text), line.number) << "line \"" << line.text << "\"";
}

}  // namespace
