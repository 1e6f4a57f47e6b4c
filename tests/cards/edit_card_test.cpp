#include "cards/edit_card.h"

#include <gtest/gtest.h>

#include "app/shell_state.h"
#include "open_test_set.h"
#include "ui/windows.h"

namespace {

using keyboard::Extended;
using keyboard::Plain;

class EditCardTest : public ::testing::Test {
 protected:
  TempDir dir_;
};

// Keys for the two-item menu, whose bar starts on "Lower Count".
const std::vector<keyboard::PcKey> kLower = {Plain(13)};
const std::vector<keyboard::PcKey> kRaise = {Extended(72), Plain(13)};
const std::vector<keyboard::PcKey> kEsc = {Plain(27)};

TEST_F(EditCardTest, RaiseAndLowerWithinTheirLimits) {
  struct Case {
    int16_t count;
    std::string sets;
    std::vector<keyboard::PcKey> choice;
    int16_t after;
  };
  const Case cases[] = {
      {0, "2", kLower, 0},  {2, "2", kLower, 1},  {2, "2", kRaise, 3},  {3, "2", kRaise, 3},
      {-1, "2", kLower, -1}, {-1, "2", kRaise, 0}, {1, "2", kEsc, 1},    {0, "0", kRaise, 1},
      {1, "0", kRaise, 1},
  };
  for (const Case& c : cases) {
    OpenTestSet(10, c.sets, {0, 0, 0, 0, c.count});
    TypeLine("4");
    headless::TypeEach(c.choice);
    EXPECT_TRUE(StopsWaiting(EditCard));
    EXPECT_EQ(TextFrom(14, 7, 28), "# of cards : " + std::to_string(c.after)) << c.count;
    EXPECT_EQ(ReadSetFile("CARDS.SET")[4], c.after) << c.count << " sets " << c.sets;
  }
}

TEST_F(EditCardTest, TheCardWindowAndItsMenu) {
  OpenTestSet(10, "2", {0, 0, 0, 0, 0, 0, 0, 1});
  TypeLine("  7");
  EXPECT_TRUE(StopsWaiting(EditCard));
  EXPECT_EQ(TextFrom(18, 16, 58), "   Card # to Edit:    7");
  // "Edit:  Card #" and the line exactly as typed, centred on the card window's top line.
  EXPECT_EQ(RowBytes(2, 6, 21), "Edit:  Card #  7");
  EXPECT_EQ(TextFrom(3, 9, 25), "Raise Count");
  EXPECT_EQ(AttrAt(4, 3), 0x70) << "the bar starts on Lower Count";
  EXPECT_EQ(AttrAt(3, 3), 0x3E);
}

TEST_F(EditCardTest, LinesThatAreNoNumberEditRecordZero) {
  for (const std::string line : {"", "abc"}) {
    OpenTestSet(5, "2");
    TypeLine(line);
    headless::TypeEach(kRaise);
    TypeKey(Plain(' '));
    EditCard();
    EXPECT_EQ(ReadSetFile("CARDS.SET")[0], 1) << line;
  }
  OpenTestSet(5, "2");
  TypeLine("");
  EXPECT_TRUE(StopsWaiting(EditCard));
  EXPECT_EQ(RowBytes(2, 8, 20), "Edit:  Card #");
}

TEST_F(EditCardTest, CardNumbersWithoutARecordAreRefused) {
  struct Case {
    std::string line;
    std::string message;
  };
  const Case cases[] = {{"11", "Card Number Too Large!"}, {"40000", "Card Number Too Large!"},
                        {"-1", "Card Number Below Zero!"}, {"-40000", "Card Number Below Zero!"}};
  for (const Case& c : cases) {
    OpenTestSet(10, "2");
    TypeLine(c.line);
    EXPECT_TRUE(StopsWaiting(EditCard));
    EXPECT_EQ(RowBytes(12, 49, 59), " [ ERROR ] ");
    EXPECT_NE(TextFrom(14, 41, 68).find(c.message), std::string::npos) << c.line;
    EXPECT_EQ(AttrAt(14, 45), 0x4E);

    OpenTestSet(10, "2");
    TypeLine(c.line);
    TypeKey(Plain(' '));
    EditCard();
    EXPECT_EQ(WindowDepth, 0) << c.line;
    EXPECT_EQ(ReadSetFile("CARDS.SET"), std::vector<int16_t>(11, 0)) << c.line;
  }
  OpenTestSet(10, "2");
  TypeLine("10");  // TotalCards itself is a card
  EXPECT_TRUE(StopsWaiting(EditCard));
  EXPECT_EQ(RowBytes(2, 7, 21), "Edit:  Card #10");
}

TEST_F(EditCardTest, TheMainMenusChoiceComesBack) {
  OpenTestSet(10, "2");
  Menu.Chosen = 3;
  MenuDone = false;
  TypeLine("5");
  headless::TypeEach(kRaise);
  TypeKey(Plain(' '));
  EditCard();
  EXPECT_EQ(Menu.Chosen, 3);
  EXPECT_FALSE(MenuDone);
  EXPECT_EQ(WindowDepth, 0);
}

TEST_F(EditCardTest, AnExtendedKeyAtTheCountWindowLeavesItsScanCode) {
  OpenTestSet(10, "2");
  TypeLine("5");
  headless::TypeEach(kLower);
  TypeExtended(80);
  EditCard();
  ASSERT_TRUE(keyboard::KeyPressed());
  EXPECT_EQ(keyboard::ReadKey(), 80);
}

}  // namespace
