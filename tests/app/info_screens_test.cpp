// SPDX-License-Identifier: MIT
#include "app/screens/info_screens.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "golden.h"
#include "machine.h"
#include "open_test_set.h"
#include "platform/pc/console.h"
#include "ui/windows.h"

namespace {

using keyboard::Plain;

// Runs the version, echo and support screens and checks their cells, their colours and what they
// leave behind. Tests of the drawn screen queue no key, so the screen stops at its prompt and can
// still be read; the others queue a key first, so that it closes and the state afterwards can be
// checked. StartMachine comes before each run.
TEST(InfoScreens, VersionScreen) {
  StartMachine();
  EXPECT_TRUE(StopsWaiting(ShowVersionInfo));
  EXPECT_EQ(RowBytes(14, 47, 65), "Version Information");
  EXPECT_EQ(RowBytes(16, 52, 65), "CARDOLOG v2.01");
  EXPECT_NE(TextFrom(18, 46, 72), "") << "the credit line";
  EXPECT_EQ(RowBytes(21, 53, 64), "Press a key.");
  EXPECT_EQ(AttrAt(16, 52), 0x1F);
}

struct TextScreen {
  const char* name;
  void (*show)();
  // The last screen row that the test scans, starting from row 3.
  int height;
  std::vector<int> textRows;  // screen rows of the console text
  int pressRow;
  const char* press;
  uint8_t leaves;  // console attribute afterwards
};

// Rows missing from a list must be blank: the support screen has gaps at rows 9, 13, 18 and 19.
const TextScreen kTextScreens[] = {
    {"echo", ShowEchoInfo, 15, {5, 6, 7, 8, 9, 10, 11, 12}, 15, "Press any key.", 0x1F},
    {"support", ShowSupportInfo, 20, {5, 6, 7, 8, 10, 11, 12, 14, 15, 16, 17}, 20, "Press any key.", 0x1E},
};

TEST(InfoScreens, TextInYellowInsideTheInteriorAndThePromptOnTheLastLine) {
  for (const TextScreen& s : kTextScreens) {
    StartMachine();
    EXPECT_TRUE(StopsWaiting(s.show)) << s.name;
    for (int row = 3; row <= s.height; ++row) {
      const bool text = std::find(s.textRows.begin(), s.textRows.end(), row) != s.textRows.end();
      const std::string line = TextFrom(row, 16, 59);
      // The prompt is not in textRows and has another colour, so it is checked after the loop.
      if (row == s.pressRow) continue;
      EXPECT_EQ(!line.empty(), text) << s.name << " row " << row << ": '" << line << "'";
      if (!text) continue;
      // Counted from column 16, 41 characters end at column 56 at the latest.
      EXPECT_LE(line.size(), 41u) << s.name << " row " << row;
      EXPECT_EQ(line[0], ' ') << s.name << " row " << row;
      // The offset of the first non-blank character gives its screen column: offset 3 is column
      // 19.
      EXPECT_EQ(AttrAt(row, 16 + static_cast<int>(line.find_first_not_of(' '))), 0x1E) << s.name << " row " << row;
    }
    // Offset 15 from column 16 is column 31, the cell whose attribute is checked next.
    EXPECT_EQ(TextFrom(s.pressRow, 16, 59).find(s.press), 15u) << s.name;
    EXPECT_EQ(AttrAt(s.pressRow, 31), 0x1F) << s.name << ": the prompt is in the window's colours";
  }
}

// The support screen names the ways to find where questions go.
TEST(InfoScreens, SupportScreenAsAGoldenDump) {
  StartMachine();
  EXPECT_TRUE(StopsWaiting(ShowSupportInfo));
  ExpectGolden("support_screen", ScreenDump());
}

TEST(InfoScreens, EachLeavesItsConsoleColours) {
  for (const TextScreen& s : kTextScreens) {
    StartMachine();
    // These colours differ from every expected result, so a screen that left the console's colours
    // alone would fail.
    console::SetTextColour(12);
    console::SetBackground(4);
    TypeKey(Plain(' '));
    s.show();
    EXPECT_EQ(console::TextAttr(), s.leaves) << s.name;
    EXPECT_EQ(WindowDepth, 0) << s.name;
  }
  StartMachine();
  TypeKey(Plain(' '));
  ShowVersionInfo();
  EXPECT_EQ(console::TextAttr(), 0x1F);
}

TEST(InfoScreens, AnExtendedKeyClosesAScreenAndItsScanCodeWaits) {
  for (void (*show)() : {ShowVersionInfo, ShowEchoInfo, ShowSupportInfo}) {
    StartMachine();
    // An extended key is read as a zero and then its scan code. The screen takes one read to
    // close, so 72 is left for the next.
    TypeExtended(72);
    show();
    EXPECT_EQ(WindowDepth, 0);
    ASSERT_TRUE(keyboard::KeyPressed());
    EXPECT_EQ(keyboard::ReadKey(), 72);
  }
}

}  // namespace
