// SPDX-License-Identifier: MIT
#include "selector/select_file.h"
#include "setfiles/choose_set.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/pc/keys.h"
#include "app/screens/main_menu.h"
#include "cards/add_cards.h"
#include "app/screens/main_menu_items.h"
#include "ui/menu_state.h"
#include "golden.h"
#include "held_elsewhere.h"
#include "machine.h"
#include "open_test_set.h"
#include "platform/pc/video.h"
#include "platform/printer/printer.h"
#include "reports/export_card_list.h"
#include "reports/print_inventory.h"
#include "setfiles/create_set.h"
#include "setfiles/open_set.h"
#include "temp_dir.h"
#include "ui/windows.h"

namespace {

using keyboard::Extended;
using keyboard::Plain;
using keys::scan::F2;

// The file has one 16-bit record more than there are cards, so 10 cards make 22 bytes, and opening
// it gives TotalCards 10. The .INF file holds the full name and the number of sets, each on a line
// ended by CR LF.
void MakeSet(const std::string& base, int cards, const std::string& sets = "2") {
  WriteSetFile(base + ".SET", std::vector<int16_t>(static_cast<std::size_t>(cards) + 1, 0));
  WriteBytes(base + ".INF", base + " set\r\n" + sets + "\r\n");
}

// The order is that of the form: the yes, the name, the number of cards, the full name, the number
// of sets, then the key that closes it. An answer left out would shift all later ones to the wrong
// question.
void AnswerCreation(const std::string& name, const std::string& cards) {
  TypeKey(Plain('y'));
  TypeLine(name);
  TypeLine(cards);
  TypeLine(name + " cards");
  TypeLine("2");
  TypeKey(Plain(' '));  // "Press any key."
}

class ChooseSetTest : public ::testing::Test {
 protected:
  // Runs the choice in a directory that may not be read (a disk problem), then comes back.
  void ChooseInAnUnreadableDirectory(const std::function<void()>& choose) {
    std::filesystem::create_directory("locked");
    std::filesystem::current_path("locked");
    std::filesystem::permissions(".", std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec);
    choose();
    std::filesystem::permissions(".", std::filesystem::perms::owner_all);
    std::filesystem::current_path(dir_.Path());
  }
  TempDir dir_;
};

TEST_F(ChooseSetTest, TheChosenSetIsOpened) {
  StartMachine();
  MakeSet("ALPHA", 10);
  MakeSet("BETA", 20);
  TypeExtended(keys::scan::Down);
  TypeKey(Plain(13));
  ChooseSet();
  EXPECT_EQ(SelectStatus, kNameTaken);
  EXPECT_TRUE(IsSetOpen());
  EXPECT_EQ(OpenSet.SetFileName, "BETA.SET");
  EXPECT_EQ(OpenSet.TotalCards, 20);
  EXPECT_EQ(OpenSet.FullName, "BETA set");
  EXPECT_EQ(WindowDepth, 0);
}

TEST_F(ChooseSetTest, TheStartScreen) {
  StartMachine();
  MakeSet("ALPHA", 10);
  try {
    ChooseSet();
  } catch (const screenless::KeysExhausted&) {
  }
  EXPECT_EQ(RowBytes(4, 33, 46), "CARDOLOG v2.01");
  EXPECT_EQ(CharAt(4, 3), 0xD5);
  EXPECT_EQ(AttrAt(4, 3), 0x1F);
  EXPECT_EQ(AttrAt(1, 1), 0x70);
  // The selector's box scrolled the caller's line up to row 5; the list starts on row 6.
  EXPECT_EQ(RowBytes(5, 23, 57), "Please select the set to work with:");
  EXPECT_EQ(RowBytes(6, 5, 13), "ALPHA.SET");
  EXPECT_EQ(CharAt(6, 4), 0x10);
}

TEST_F(ChooseSetTest, AnEmptyDirectoryAsksToCreateUntilASetExists) {
  StartMachine();
  TypeKey(Plain('n'));  // declined: asked again
  TypeKey(Plain(27));   // declined again
  AnswerCreation("FRESH", "10");
  TypeKey(Plain(13));   // the new set is listed and taken
  ChooseSet();
  EXPECT_EQ(SelectStatus, kNameTaken);
  EXPECT_EQ(OpenSet.SetFileName, "FRESH.SET");
  EXPECT_EQ(OpenSet.TotalCards, 10);
  EXPECT_TRUE(IsSetOpen());
  EXPECT_EQ(WindowDepth, 0);
  EXPECT_EQ(screenless::KeysLeft(), 0u);
}

// A set created under a typed accented name is listed as it was typed,
// and taking it opens the file that was created.
TEST_F(ChooseSetTest, ASetCreatedUnderAnAccentedNameIsListedAndOpened) {
  StartMachine();
  AnswerCreation("\x82t\x82", "10");
  try {
    ChooseSet();
  } catch (const screenless::KeysExhausted&) {
  }
  EXPECT_EQ(RowBytes(6, 5, 12), "\x82t\x82.SET ");

  StartMachine();
  TypeKey(Plain(13));
  ChooseSet();
  EXPECT_EQ(SelectStatus, kNameTaken);
  EXPECT_EQ(OpenSet.SetFileName, "\xC3\xA9t\xC3\xA9.SET");
  EXPECT_EQ(OpenSet.TotalCards, 10);
  EXPECT_EQ(OpenSet.FullName, "\x82t\x82 cards");
}

TEST_F(ChooseSetTest, F2AtStartUpThenNoLeavesNoSet) {
  StartMachine();
  MakeSet("ALPHA", 10);
  TypeExtended(F2);
  TypeKey(Plain('n'));
  EXPECT_EQ(ChooseSet(), SetChoice::NoSetAtStartUp);
  EXPECT_FALSE(IsSetOpen());
  EXPECT_EQ(WindowDepth, 0) << "the start screen is closed";
}

TEST_F(ChooseSetTest, F2AtStartUpThenNoEndsTheProgramWithExitCodeOne) {
  StartMachine();
  MakeSet("ALPHA", 10);
  TypeExtended(F2);
  TypeKey(Plain('n'));
  EXPECT_EQ(RunProgramToEnd(), 1);
  EXPECT_EQ(RowBytes(11, 28, 56), "Thank you for using CARDOLOG!");
  EXPECT_TRUE(video::CursorVisible());
  EXPECT_FALSE(IsSetOpen());
}

TEST_F(ChooseSetTest, F2AtStartUpThenYesCreatesAndChoosesAgain) {
  StartMachine();
  MakeSet("ALPHA", 10);
  TypeExtended(F2);
  AnswerCreation("BRAVO", "5");
  TypeExtended(keys::scan::Down);
  TypeKey(Plain(13));
  ChooseSet();
  EXPECT_EQ(OpenSet.SetFileName, "BRAVO.SET");
  EXPECT_EQ(OpenSet.TotalCards, 5);
}

// ALPHA chosen at start-up, and the main menu running over it.
void OpenAlphaUnderTheMainMenu() {
  StartMachine();
  MakeSet("ALPHA", 10);
  MakeSet("BETA", 20);
  TypeKey(Plain(13));
  ChooseSet();
  ASSERT_EQ(OpenSet.SetFileName, "ALPHA.SET");
  try {
    MainMenu();
  } catch (const screenless::KeysExhausted&) {
  }
}

// The set that stays open works on under its own name: in a report, in an
// export, and in Add Cards, whose card is filed.
void ExpectAlphaWorksUnderItsName() {
  EXPECT_TRUE(IsSetOpen());
  EXPECT_EQ(OpenSet.SetFileName, "ALPHA.SET");
  EXPECT_EQ(OpenSet.TotalCards, 10);
  printer::Open("out.prn");
  TypeKey(Plain(13));
  PrintInventory();
  printer::Close();
  EXPECT_NE(ReadBytes("out.prn").find("\r\nSet Name:  ALPHA set (ALPHA.SET)\r\n"), std::string::npos);
  TypeKey(Plain(13));
  TypeKey(Plain(' '));
  ExportCardList();
  EXPECT_EQ(ReadBytes("ALPHA.TXT").rfind("; CARDOLOG v2.01 Export for Set ALPHA.SET\r\n", 0), 0u);
  TypeLine("3");
  EXPECT_TRUE(StopsWaiting(AddCards));
  EXPECT_EQ(RowBytes(6, 5, 32), "Playing with set:  ALPHA.SET");
  EXPECT_EQ(RowBytes(13, 44, 56), "FILE:  Set #1");
  EXPECT_EQ(ReadSetFile("ALPHA.SET")[3], 1);
}

// Load a New File from the main menu that chooses no set goes back to the
// menu with the set that was open, its name and all: F2 in the file list,
// or a directory left without set files (another program moved them away)
// where the creation is declined.
TEST_F(ChooseSetTest, NoSetChosenFromTheMenuKeepsTheOpenSet) {
  struct Case {
    const char* what;
    bool setsMovedAway;
    keyboard::PcKey key;
    uint8_t status;
  };
  const Case cases[] = {{"F2 in the file list", false, Extended(F2), kLeftWithF2},
                        {"no set file left, N to the creation", true, Plain('n'), kNothingMatched},
                        {"no set file left, Esc to the creation", true, Plain(27), kNothingMatched}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Empty();
    OpenAlphaUnderTheMainMenu();
    if (c.setsMovedAway) {
      std::filesystem::create_directory("away");
      std::filesystem::rename("ALPHA.SET", "away/ALPHA.SET");
      std::filesystem::rename("BETA.SET", "away/BETA.SET");
    }
    TypeKey(c.key);
    RunMainMenuItem(kLoadFileItem);
    EXPECT_EQ(SelectStatus, c.status);
    EXPECT_EQ(screenless::KeysLeft(), 0u) << "the choice asked nothing more";
    EXPECT_EQ(WindowDepth, 2) << "the main screen was redrawn";
    EXPECT_EQ(RowBytes(4, 33, 46), "CARDOLOG v2.01");
    if (c.setsMovedAway) std::filesystem::rename("away/ALPHA.SET", "ALPHA.SET");
    ExpectAlphaWorksUnderItsName();
  }
}

// The disk-problem message from the main menu, too, leaves the open set as it was.
TEST_F(ChooseSetTest, ADiskProblemFromTheMenuKeepsTheOpenSet) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
  OpenAlphaUnderTheMainMenu();
  TypeKey(Plain(' '));
  ChooseInAnUnreadableDirectory([] { RunMainMenuItem(kLoadFileItem); });
  EXPECT_EQ(SelectStatus, kSearchError);
  ExpectAlphaWorksUnderItsName();
}

TEST_F(ChooseSetTest, AnUnreadableDirectoryIsADiskProblemAndItsKeyIsUsedUp) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
  StartMachine();
  TypeExtended(keys::scan::Down);
  ChooseInAnUnreadableDirectory([] { ChooseSet(); });
  EXPECT_EQ(SelectStatus, kSearchError);
  EXPECT_EQ(RowBytes(1, 1, 67), "The disk drive door is open, or you put the disk in the wrong drive");
  EXPECT_EQ(RowBytes(2, 1, 45), "Please correct the problem and press any key.");
  EXPECT_FALSE(keyboard::KeyPressed()) << "the scan code of the key was read too";
  EXPECT_EQ(OpenSet.SetFileName, "") << "at start-up there was no set, and no name";
}

// At start-up, a set that another CARDOLOG holds is refused over the start
// screen, and ChooseSet returns with no set open.
TEST_F(ChooseSetTest, ASetOpenInAnotherCardologIsRefusedAtStartUp) {
  StartMachine();
  MakeSet("ALPHA", 10);
  const HeldElsewhere other("ALPHA.SET");
  ASSERT_TRUE(other.Held());
  TypeKey(Plain(13));
  EXPECT_TRUE(StopsWaiting(ChooseSet));
  ExpectGolden("set_open_elsewhere", ScreenDump());

  StartMachine();
  TypeKey(Plain(13));
  TypeKey(Plain(' '));
  ChooseSet();
  EXPECT_EQ(SelectStatus, kNameTaken);
  EXPECT_FALSE(IsSetOpen());
  EXPECT_EQ(WindowDepth, 0);
  EXPECT_EQ(screenless::KeysLeft(), 0u);
}

}  // namespace
