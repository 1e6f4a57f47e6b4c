// SPDX-License-Identifier: MIT
#include "cards/edit_card.h"

#include <gtest/gtest.h>

#include <ostream>

#include "ui/menu_state.h"
#include "open_test_set.h"
#include "screen_cells.h"
#include "ui/frame.h"
#include "ui/windows.h"

namespace {

using keyboard::Extended;
using keyboard::Plain;

// Runs EditCard from the typed card line through the Raise/Lower menu to the count window, and
// checks the screen cells and the records of CARDS.SET. Keys are queued before the call, in the
// order the windows ask for them. Tests that look at an open window stop there with StopsWaiting;
// tests of the way out queue one more key and expect every window closed. A second, parameterized
// fixture repeats this over a patterned screen, so that a cell drawn outside the window or not
// restored shows up.
class EditCardTest : public ::testing::Test {
 protected:
  TempDir dir_;
};

// Keys for the two-item menu, whose bar starts on "Lower Count".
const std::vector<keyboard::PcKey> kLower = {Plain(13)};
// Scan code 72 is the up arrow: it moves the bar from Lower Count on row 4 to Raise Count on row 3
// before Enter chooses it.
const std::vector<keyboard::PcKey> kRaise = {Extended(72), Plain(13)};
const std::vector<keyboard::PcKey> kEsc = {Plain(27)};

TEST_F(EditCardTest, RaiseAndLowerWithinTheirLimits) {
  struct Case {
    int16_t count;
    std::string sets;
    std::vector<keyboard::PcKey> choice;
    int16_t after;
  };
  // Lowering stops at 0 and leaves a count of -1 alone, while raising takes -1 to 0. Raising stops
  // one above the sets to complete: with 2 sets a count of 2 becomes 3 and 3 stays 3, and with no
  // sets 0 becomes 1 and 1 stays 1.
  const Case cases[] = {
      {0, "2", kLower, 0},  {2, "2", kLower, 1},  {2, "2", kRaise, 3},  {3, "2", kRaise, 3},
      {-1, "2", kLower, -1}, {-1, "2", kRaise, 0}, {1, "2", kEsc, 1},    {0, "0", kRaise, 1},
      {1, "0", kRaise, 1},
  };
  for (const Case& c : cases) {
    OpenTestSet(10, c.sets, {0, 0, 0, 0, c.count});
    TypeLine("4");
    screenless::TypeEach(c.choice);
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

// A line that is entirely a number, blanks at either end aside, is the
// card; 0 in any of its forms is record 0.
TEST_F(EditCardTest, ALineThatIsEntirelyANumberIsTheCard) {
  struct Case {
    std::string line;
    int card;
  };
  // The $ marks a hexadecimal number, so "$A" is card 10, the last record of this set.
  const Case cases[] = {{"0", 0}, {"+0", 0}, {"$0", 0}, {"7 ", 7}, {"  7  ", 7}, {"$A", 10}};
  for (const Case& c : cases) {
    OpenTestSet(10, "2");
    TypeLine(c.line);
    screenless::TypeEach(kRaise);
    TypeKey(Plain(' '));
    EditCard();
    // Eleven records stand for 0 to 10. Raising a single one from 0 to 1 shows which record the
    // line was taken for, and that no other changed.
    std::vector<int16_t> records(11, 0);
    records[static_cast<std::size_t>(c.card)] = 1;
    EXPECT_EQ(ReadSetFile("CARDS.SET"), records) << "line '" << c.line << "'";
  }
}

TEST_F(EditCardTest, CardNumbersWithoutARecordAreRefused) {
  struct Case {
    std::string line;
    std::string message;
  };
  // The large values must not wrap to 16 bits before the check: 40000 would become -25536 and be
  // called below zero, and -40000 would become 25536 and be called too large. "1O" ends in the
  // letter O, not a zero.
  const Case cases[] = {{"11", "Card Number Too Large!"}, {"40000", "Card Number Too Large!"},
                        {"-1", "Card Number Below Zero!"}, {"-40000", "Card Number Below Zero!"},
                        {"", "Not a Card Number!"},        {"  ", "Not a Card Number!"},
                        {"abc", "Not a Card Number!"},     {"1O", "Not a Card Number!"},
                        {"7,", "Not a Card Number!"},      {"1 2", "Not a Card Number!"}};
  for (const Case& c : cases) {
    OpenTestSet(10, "2");
    TypeLine(c.line);
    EXPECT_TRUE(StopsWaiting(EditCard));
    EXPECT_EQ(RowBytes(12, 49, 59), " [ ERROR ] ");
    EXPECT_NE(TextFrom(14, 41, 68).find(c.message), std::string::npos) << c.line;
    EXPECT_EQ(AttrAt(14, 45), 0x4E);

    // The first run was stopped at the message, so the way out needs a fresh set and a second run,
    // this time with a key to dismiss the message.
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
  // EditCard's own menu works while the main menu's choice is kept in Menu. With two items it
  // cannot itself leave a 3 there, so finding 3 afterwards means the old value was put back.
  Menu.Chosen = 3;
  MenuDone = false;
  TypeLine("5");
  screenless::TypeEach(kRaise);
  TypeKey(Plain(' '));
  EditCard();
  EXPECT_EQ(Menu.Chosen, 3);
  EXPECT_FALSE(MenuDone);
  EXPECT_EQ(WindowDepth, 0);
}

TEST_F(EditCardTest, AnExtendedKeyAtTheCountWindowLeavesItsScanCode) {
  OpenTestSet(10, "2");
  TypeLine("5");
  screenless::TypeEach(kLower);
  // An extended key is read as two codes, a zero and then the scan code. The count window takes
  // only the first, and 80 stays for the next reader.
  TypeExtended(80);
  EditCard();
  ASSERT_TRUE(keyboard::KeyPressed());
  EXPECT_EQ(keyboard::ReadKey(), 80);
}

// The card window stands at columns 2..26 of rows 2..5; its title is the
// typed line after "Edit:  Card #", cut to the 23 cells between the corners.
struct TitleCase {
  const char* name;
  std::string line;
  int card;           // the record that Raise Count changes
  std::string title;  // as shown on the window's top line
  int column;         // where it starts
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of its raw bytes; it has to stay in the namespace of TitleCase.
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class TheCardWindowsTitle : public ::testing::TestWithParam<TitleCase> {
 protected:
  // A set of 20 cards behind a patterned screen, the line typed and Raise Count chosen.
  void Start() {
    OpenTestSet(20, "2");
    FillPattern();
    // The snapshot has to follow the pattern and precede EditCard, since both tests compare the
    // later screen with it.
    before_ = Snapshot();
    TypeLine(GetParam().line);
  }
  Screen before_;
  TempDir dir_;
};

TEST_P(TheCardWindowsTitle, StaysBetweenTheFrameCorners) {
  const TitleCase& c = GetParam();
  Start();
  EXPECT_TRUE(StopsWaiting(EditCard));
  // For "Short" the title has 14 characters from column 7, so it ends at column 20, and columns 3
  // to 6 and 21 to 25 must show the frame's line.
  const int end = c.column + static_cast<int>(c.title.size()) - 1;
  for (int column = 3; column <= 25; ++column) {
    if (column < c.column || column > end) {
      EXPECT_EQ(CharAt(2, column), FrameChars[4][1]) << "column " << column;
    }
  }
  EXPECT_EQ(CharAt(2, 2), FrameChars[4][0]);
  EXPECT_EQ(CharAt(2, 26), FrameChars[4][2]);
  EXPECT_EQ(RowBytes(2, c.column, end), c.title);
  // The predicate leaves out row 2 and everything below, where the windows are drawn, so just row
  // 1 is compared.
  EXPECT_EQ(FirstDifference(before_, Snapshot(), [](int r, int) { return r >= 2; }), "") << "row 1 changed";
}

TEST_P(TheCardWindowsTitle, LeavesNothingBehindWhenTheWindowsClose) {
  const TitleCase& c = GetParam();
  Start();
  screenless::TypeEach(kRaise);
  TypeKey(Plain(' '));
  EditCard();
  EXPECT_EQ(FirstDifference(before_, Snapshot()), "");
  std::vector<int16_t> records(21, 0);
  records[static_cast<std::size_t>(c.card)] = 1;
  EXPECT_EQ(ReadSetFile("CARDS.SET"), records);
}

// "Edit:  Card #" takes 13 of the 23 cells, which leaves 10 for the typed line. The cut affects
// the title alone: the line of 21 zeros and a 3 shows ten zeros, yet record 3 is the one raised.
INSTANTIATE_TEST_SUITE_P(
    EditCard, TheCardWindowsTitle,
    ::testing::Values(
        TitleCase{"Short", "7", 7, "Edit:  Card #7", 7},
        TitleCase{"TenCharactersFillTheFrame", "0000000007", 7, "Edit:  Card #0000000007", 3},
        TitleCase{"LeadingZeros", "0000000000000000000003", 3, "Edit:  Card #0000000000", 3},
        TitleCase{"LeadingBlanks", "                  12", 12, "Edit:  Card #          ", 3},
        TitleCase{"Hexadecimal", "$00000000000000000000A", 10, "Edit:  Card #$000000000", 3},
        TitleCase{"TrailingBlanks", "3" + std::string(20, ' '), 3, "Edit:  Card #3" + std::string(9, ' '), 3}),
    [](const ::testing::TestParamInfo<TitleCase>& param) { return std::string(param.param.name); });

}  // namespace
