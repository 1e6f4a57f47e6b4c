// SPDX-License-Identifier: MIT
#include "app/screens/main_menu.h"

#include <gtest/gtest.h>

#include "platform/pc/keys.h"
#include "ui/menu_state.h"
#include "app/screens/startup.h"
#include "golden.h"
#include "held_elsewhere.h"
#include "machine.h"
#include "open_test_set.h"
#include "platform/pc/console.h"
#include "platform/pc/video.h"
#include "ui/windows.h"

namespace {

using keys::scan::Down;
using keys::scan::Up;

// Runs the main menu on the keys queued so far, then stops it where it
// waits for the next key.
void RunMenuUntilKeysRunOut() {
  try {
    MainMenu();
    FAIL() << "the menu ended instead of waiting for a key";
  } catch (const screenless::KeysExhausted&) {
  }
}

TEST(MainMenu, MainScreenAsAGoldenDump) {
  StartMachine();
  RunMenuUntilKeysRunOut();
  ExpectGolden("main_screen", ScreenDump());
  EXPECT_EQ(WindowDepth, 2);
  EXPECT_FALSE(video::CursorVisible());
  EXPECT_TRUE(MainMenuRunning);
}

TEST(MainMenu, HeaderShowsNameAndVersionCentredAsOneText) {
  StartMachine();
  RunMenuUntilKeysRunOut();
  // "CARDOLOG v2.01" is 14 characters, centred between columns 20 and 60: from column 33.
  EXPECT_EQ(RowBytes(4, 33, 46), "CARDOLOG v2.01");
  EXPECT_EQ(RowBytes(5, 21, 58), std::string(38, ' '));
  EXPECT_EQ(AttrAt(4, 33), 0x3E);
}

TEST(MainMenu, BarFollowsTheKeys) {
  struct Case {
    std::vector<keyboard::PcKey> keys;
    int row;  // screen row of the bar: item i stands on row 10 + i
  };
  const Case cases[] = {
      {{}, 11},
      {{keyboard::Extended(Down)}, 12},
      {{keyboard::Plain('+'), keyboard::Plain('2')}, 13},
      {{keyboard::Extended(Up)}, 18},  // wraps round to item 8
      {{keyboard::Plain('-'), keyboard::Plain('-'), keyboard::Plain('8')}, 16},
  };
  for (const Case& c : cases) {
    StartMachine();
    screenless::TypeEach(c.keys);
    RunMenuUntilKeysRunOut();
    for (int row = 11; row <= 18; ++row) {
      const uint8_t expected = row == c.row ? 0x70 : 0x1F;
      EXPECT_EQ(AttrAt(row, 21), expected) << "row " << row;
      EXPECT_EQ(AttrAt(row, 58), expected) << "row " << row;
      EXPECT_EQ(AttrAt(row, 20), 0x1F) << "frame keeps the window colours";
    }
  }
}

TEST(MainMenu, EscAndQuitItemEndAtTheFarewellWindow) {
  struct Case {
    const char* name;
    std::vector<keyboard::PcKey> keys;
  };
  const Case cases[] = {
      {"Esc", {keyboard::Plain(27)}},
      {"item 8", {keyboard::Extended(Up), keyboard::Plain(13)}},
  };
  for (const Case& c : cases) {
    StartMachine();
    screenless::TypeEach(c.keys);
    MainMenu();  // returns: the quit path ran
    EXPECT_TRUE(MenuDone) << c.name;
    EXPECT_EQ(WindowDepth, 1) << c.name << ": only the farewell window is open";
    ExpectGolden("farewell", ScreenDump());
    // The console window is the farewell window's interior, the cursor at its top left.
    EXPECT_EQ(console::CursorScreenColumn(), 17) << c.name;
    EXPECT_EQ(console::CursorScreenRow(), 10) << c.name;
  }
}

TEST(MainMenu, AfterEachOperationTheBarIsBackOnItsItem) {
  TempDir dir;
  using keyboard::Plain;
  const std::vector<std::vector<keyboard::PcKey>> finish = {
      {Plain('X'), Plain(13)},                         // Add Cards: X ends the entry
      {Plain('n')},                                    // Create a New Set: declined
      {Plain('1'), Plain(13), Plain(27), Plain(' ')},  // Edit Card: card 1, Esc, the count window
      {Plain(27)},                                     // the Information menu
      {Plain(27)},                                     // the Printer menu
      {Plain(13)},                                     // Load a New File: the one set listed
      {Plain(27)},                                     // the Utility menu
  };
  for (int item = 1; item <= 7; ++item) {
    OpenTestSet(5, "2");
    for (int i = 1; i < item; ++i) TypeExtended(Down);
    TypeKey(Plain(13));
    screenless::TypeEach(finish[static_cast<std::size_t>(item - 1)]);
    RunMenuUntilKeysRunOut();
    EXPECT_EQ(Menu.Chosen, item);
    EXPECT_EQ(AttrAt(10 + item, 30), 0x70) << "bar back on item " << item;
    EXPECT_EQ(WindowDepth, 2) << "item " << item;
    EXPECT_EQ(screenless::KeysLeft(), 0u) << "item " << item;
  }
}

TEST(MainMenu, RedrawLeavesTheSameTwoWindowsAndTheBarsItem) {
  StartMachine();
  for (int i = 0; i < 5; ++i) TypeExtended(Down);
  RunMenuUntilKeysRunOut();
  const std::string before = ScreenDump();
  for (int i = 0; i < 3; ++i) RedrawMainScreen();
  EXPECT_EQ(WindowDepth, 2);
  EXPECT_EQ(Menu.Chosen, 6);
  // The redraw paints the windows without a bar; the next MenuSelect puts it on item 6.
  screenless::TypeEach({});
  try {
    MenuSelect(Menu);
  } catch (const screenless::KeysExhausted&) {
  }
  EXPECT_EQ(ScreenDump(), before);
}

TEST(Program, EscAtStartEndsWithExitCodeZeroAndTheCursorVisible) {
  TempDir dir;
  WriteSetFile("CARDS.SET", {0, 0});
  WriteBytes("CARDS.INF", "Cards\r\n1\r\n");
  StartMachine();
  TypeKey(keyboard::Plain(13));  // the set
  TypeKey(keyboard::Plain(27));
  EXPECT_EQ(RunProgramToEnd(), 0);
  EXPECT_TRUE(video::CursorVisible());
  EXPECT_EQ(video::CursorShape(), video::kColourCursor);
  EXPECT_EQ(RowBytes(11, 28, 56), "Thank you for using CARDOLOG!");
}

}  // namespace

namespace {

// After "Create a New Set" no set is open: Add Cards refuses until a set is chosen.
TEST(Program, AfterCreatingASetFromTheMenuNoSetIsOpenUntilOneIsChosen) {
  TempDir dir;
  WriteSetFile("CARDS.SET", {0, 0, 0});
  WriteBytes("CARDS.INF", "Cards\r\n1\r\n");
  StartMachine();
  using keyboard::Plain;
  TypeKey(Plain(13));  // CARDS at start-up
  TypeExtended(Down);
  TypeKey(Plain(13));  // Create a New Set
  TypeKey(Plain('y'));
  TypeLine("NEW");
  TypeLine("4");
  TypeLine("New set");
  TypeLine("1");
  TypeKey(Plain(' '));
  TypeExtended(Up);
  TypeKey(Plain(13));  // Add Cards: refused
  EXPECT_TRUE(StopsWaiting(RunProgram));
  EXPECT_FALSE(IsSetOpen());
  EXPECT_EQ(RowBytes(14, 33, 47), "No set is open.");
  EXPECT_EQ(ReadSetFile("CARDS.SET"), std::vector<int16_t>(3, 0));
  EXPECT_EQ(ReadBytes("NEW.SET").size(), 10u);
}

// A set that another CARDOLOG holds leaves no set open, whether it was
// chosen at start-up or with "Load a New File" while another set was open:
// the main menu then refuses Add Cards, and the held set is not touched.
TEST(Program, ASetOpenInAnotherCardologLeavesNoSetOpen) {
  struct Case {
    const char* name;
    bool fromTheMenu;
  };
  const Case cases[] = {{"at start-up", false}, {"with Load a New File", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteSetFile("CARDS.SET", {0, 0, 0});
    WriteBytes("CARDS.INF", "Cards\r\n1\r\n");
    WriteSetFile("OTHER.SET", {0, 0});
    WriteBytes("OTHER.INF", "Other\r\n1\r\n");
    const HeldElsewhere other("CARDS.SET");
    ASSERT_TRUE(other.Held());
    StartMachine();
    using keyboard::Plain;
    if (c.fromTheMenu) {
      TypeExtended(Down);
      TypeKey(Plain(13));  // OTHER at start-up
      for (int i = 0; i < 5; ++i) TypeExtended(Down);
      TypeKey(Plain(13));  // Load a New File
    }
    TypeKey(Plain(13));  // CARDS, held elsewhere
    TypeKey(Plain(' '));
    if (c.fromTheMenu)
      for (int i = 0; i < 5; ++i) TypeExtended(Up);
    TypeKey(Plain(13));  // Add Cards: refused
    EXPECT_TRUE(StopsWaiting(RunProgram));
    EXPECT_FALSE(IsSetOpen());
    EXPECT_EQ(RowBytes(14, 33, 47), "No set is open.");
    EXPECT_EQ(ReadSetFile("CARDS.SET"), std::vector<int16_t>(3, 0));
  }
}

}  // namespace
