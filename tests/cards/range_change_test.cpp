// SPDX-License-Identifier: MIT
#include "cards/range_change.h"

#include <gtest/gtest.h>

#include "open_test_set.h"
#include "platform/pc/console.h"
#include "ui/windows.h"

namespace {

using keyboard::Extended;
using keyboard::Plain;

// The window's interior: rows 6..10, columns 2..59.
std::string Interior() {
  // The bar after each row keeps the row boundaries visible in the comparison, so an empty row
  // appears as a bar with nothing before it.
  std::string all;
  for (int row = 6; row <= 10; ++row) all += TextFrom(row, 2, 59) + "|";
  return all;
}

// Answer queues the whole dialogue in the order RangeChange asks for it. Tests that need to stop
// earlier, or to give an unusual key, queue the keys one by one instead.
class RangeChangeTest : public ::testing::Test {
 protected:
  // The opening key, the range, the two answers and the amount.
  void Answer(const std::string& low, const std::string& high, char confirm, char direction,
              const std::string& amount = "") {
    TypeKey(Plain(' '));
    TypeLine(low);
    TypeLine(high);
    TypeKey(Plain(static_cast<uint8_t>(confirm)));
    TypeKey(Plain(static_cast<uint8_t>(direction)));
    if (direction == 'I' || direction == 'D' || direction == 'i' || direction == 'd') TypeLine(amount);
  }
  TempDir dir_;
};

TEST_F(RangeChangeTest, EveryCardOfTheRangeChangesByTheAmountAndNothingElseDoes) {
  struct Case {
    std::string low, high;
    char direction;
    std::string amount;
    std::vector<int16_t> after;  // records 0..6
  };
  // Counts may go below zero here: 1 less 3 is -2. A negative amount reverses the direction, so
  // decreasing by -5 takes 1 to 6. "lots" changes nothing, as an amount of 0 does, and 5 to 2 is
  // an empty range; both still reach the completion message.
  const Case cases[] = {
      {"2", "4", 'I', "2", {0, 1, 3, 3, 3, 1, 1}},   {"2", "4", 'd', "1", {0, 1, 0, 0, 0, 1, 1}},
      {"2", "4", 'D', "3", {0, 1, -2, -2, -2, 1, 1}}, {"1", "1", 'i', "-1", {0, 0, 1, 1, 1, 1, 1}},
      {"3", "3", 'D', "-5", {0, 1, 1, 6, 1, 1, 1}},  {"0", "0", 'I', "4", {4, 1, 1, 1, 1, 1, 1}},
      {" 2 ", "3  ", 'I', "1", {0, 1, 2, 2, 1, 1, 1}}, {"1", "6", 'I', "0", {0, 1, 1, 1, 1, 1, 1}},
      {"$0", "+0", 'I', "1", {1, 1, 1, 1, 1, 1, 1}},
      {"1", "6", 'I', "lots", {0, 1, 1, 1, 1, 1, 1}}, {"5", "2", 'I', "9", {0, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    OpenTestSet(6, "2", {0, 1, 1, 1, 1, 1, 1});
    Answer(c.low, c.high, 'n', c.direction, c.amount);
    EXPECT_TRUE(StopsWaiting(RangeChange));
    EXPECT_EQ(TextFrom(8, 2, 59).find("Range Change Complete."), 18u) << c.low << ".." << c.high;
    EXPECT_EQ(ReadSetFile("CARDS.SET"), c.after) << c.low << ".." << c.high << " " << c.direction << c.amount;
    TypeKey(Plain(' '));
  }
}

TEST_F(RangeChangeTest, TheQuestionsAndTheirAnswers) {
  OpenTestSet(9, "2");
  Answer("3", "4", 'N', 'I', "2");
  TypeKey(Plain(' '));
  RangeChange();
  EXPECT_EQ(WindowDepth, 0);
  // The mask 0x70 keeps the three background bits of the attribute, so the text colour does not
  // matter.
  EXPECT_EQ(console::TextAttr() & 0x70, 0x10) << "the completion sets the background back to blue";

  // The keys are queued by hand this time, without an amount, so that the run stops at the amount
  // question with the earlier answers still on screen.
  OpenTestSet(9, "2");
  TypeKey(Plain(' '));
  TypeLine("3");
  TypeLine("4");
  TypeKey(Plain('n'));
  TypeKey(Plain('d'));
  EXPECT_TRUE(StopsWaiting(RangeChange));
  // The 60-character question wraps its "? " onto the next line of the
  // 58-column interior, and the answers scroll the first lines away.
  EXPECT_EQ(Interior(),
            "|Do you wish to increase or decrease the # of cards (I/D/Q)|? Decrease.||Decrease by how much per card :|");
}

TEST_F(RangeChangeTest, YesNoQuitOnFiveToSeven) {
  OpenTestSet(9, "2", {0, 0, 0, 0, 0, 1, 1, 1, 0, 0});
  Answer("5", "7", 'y', 'I', "3");
  // One answer for each card from 5 to 7: y takes card 5 from 1 to 4, N leaves card 6 at 1, and q
  // ends the run before card 7. The change already made to card 5 stays after the quit.
  TypeKey(Plain('y'));
  TypeKey(Plain('N'));
  TypeKey(Plain('q'));
  RangeChange();
  EXPECT_EQ(ReadSetFile("CARDS.SET"), (std::vector<int16_t>{0, 0, 0, 0, 0, 4, 1, 1, 0, 0}));
  EXPECT_EQ(WindowDepth, 0);
  EXPECT_EQ(console::TextAttr() & 0x70, 0x30) << "a quit leaves the background cyan";
  EXPECT_EQ(screenless::KeysLeft(), 0u) << "no completion message waited for a key";
}

TEST_F(RangeChangeTest, PerCardQuestions) {
  OpenTestSet(9, "2");
  Answer("5", "7", 'Y', 'I', "1");
  // Only card 5 gets an answer, so the run waits at the question for card 6 with both lines
  // visible.
  TypeKey(Plain('Y'));
  EXPECT_TRUE(StopsWaiting(RangeChange));
  // Clearing the window leaves the cursor on its last line, where the questions scroll up.
  EXPECT_EQ(TextFrom(9, 2, 59), " Change Card #5 (Y/N/Q)? Yes.");
  EXPECT_EQ(TextFrom(10, 2, 59), " Change Card #6 (Y/N/Q)?");
}

TEST_F(RangeChangeTest, AnyOtherKeyAtTheFirstQuestionsQuitsBeforeAnyChange) {
  for (const keyboard::PcKey key : {Plain('q'), Plain(27), Plain('x'), Extended(80)}) {
    for (int question = 1; question <= 2; ++question) {
      OpenTestSet(9, "2", {0, 1, 1, 1, 1, 1, 1, 1, 1, 1});
      TypeKey(Plain(' '));
      TypeLine("1");
      TypeLine("9");
      // To reach the second question the first must be answered; N is a valid answer there and
      // does not quit.
      if (question == 2) TypeKey(Plain('N'));
      TypeKey(key);
      RangeChange();
      EXPECT_EQ(ReadSetFile("CARDS.SET"), std::vector<int16_t>({0, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
      EXPECT_EQ(WindowDepth, 0);
      // An extended key gives a zero first, which is enough to quit, and its scan code is left
      // unread.
      if (key.ascii == 0) {
        ASSERT_TRUE(keyboard::KeyPressed()) << "the scan code waits for the menu";
        EXPECT_EQ(keyboard::ReadKey(), 80);
      }
    }
  }
}

// A range that is no number, or reaches where there is no record, and an
// amount beyond 16 bits, are refused before anything changes.
TEST_F(RangeChangeTest, RefusedRangesAndAmountsChangeNothing) {
  struct Case {
    std::string low, high, amount;  // no amount: the range itself is refused
  };
  // With 9 cards the last record is 9, so 10 is the first number refused above it, and -32769 lies
  // one below the smallest 16-bit amount. An amount out of range is refused, unlike "lots" in the
  // earlier test, which counts as no change.
  const Case cases[] = {{"-1", "3", ""},    {"1", "10", ""},     {"40000", "3", ""}, {"1", "70000", ""},
                        {"", "3", ""},      {"1", "", ""},       {"1O", "3", ""},    {"1", "3,", ""},
                        {"abc", "abc", ""}, {"1", "3", "40000"}, {"1", "3", "-32769"}};
  for (const Case& c : cases) {
    OpenTestSet(9, "2", std::vector<int16_t>(10, 2));
    // A refused range stops at its message before the Y/N and I/D questions, so no answers are
    // queued for them.
    if (c.amount.empty()) {
      TypeKey(Plain(' '));
      TypeLine(c.low);
      TypeLine(c.high);
    } else {
      Answer(c.low, c.high, 'N', 'I', c.amount);
    }
    EXPECT_TRUE(StopsWaiting(RangeChange)) << c.low << ".." << c.high << " by " << c.amount;
    const std::string message = c.amount.empty() ? "Card numbers run from 0 to 9." : "The amount must lie in -32768 to 32767.";
    EXPECT_NE(TextFrom(7, 2, 59).find(message), std::string::npos) << c.low << ".." << c.high << " by " << c.amount;
    EXPECT_EQ(ReadSetFile("CARDS.SET"), std::vector<int16_t>(10, 2)) << c.low << ".." << c.high;
  }
}

TEST_F(RangeChangeTest, CountsStopAtTheLimitsOfSixteenBits) {
  // Each count is held at the limit instead of wrapping: 32000 + 1000 gives 32767, while -32000
  // and 5 have room and become -31000 and 1005.
  OpenTestSet(3, "2", {0, 32000, -32000, 5});
  Answer("1", "3", 'N', 'I', "1000");
  TypeKey(Plain(' '));
  RangeChange();
  EXPECT_EQ(ReadSetFile("CARDS.SET"), (std::vector<int16_t>{0, 32767, -31000, 1005}));
  // This second run starts from the counts the first one left: 32767 - 32767 is 0, -31000 - 32767
  // would be -63767 and stops at -32768, and 1005 - 32767 is -31762.
  Answer("1", "3", 'N', 'D', "32767");
  TypeKey(Plain(' '));
  RangeChange();
  EXPECT_EQ(ReadSetFile("CARDS.SET"), (std::vector<int16_t>{0, 0, -32768, -31762}));
}

}  // namespace
