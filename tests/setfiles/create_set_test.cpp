// SPDX-License-Identifier: MIT
#include "setfiles/create_set.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "held_elsewhere.h"
#include "machine.h"
#include "platform/program.h"
#include "platform/console.h"
#include "platform/video.h"
#include "setfiles/open_set.h"
#include "temp_dir.h"
#include "ui/windows.h"

namespace {

// The form window's interior: screen rows 5..20, columns 5..76.
constexpr int kTop = 5, kBottom = 20, kLeft = 5, kRight = 76;

std::string Trimmed(int row) {
  std::string text = RowBytes(row, kLeft, kRight);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Whether a line of the form's interior holds the text now.
bool FormShows(const std::string& text) {
  for (int row = kTop; row <= kBottom; ++row)
    if (Trimmed(row) == text) return true;
  return false;
}

class CreateSetTest : public ::testing::Test {
 protected:
  void Answer(const std::string& name, const std::string& cards, const std::string& fullName,
              const std::string& sets) {
    TypeKey(keyboard::Plain('y'));
    TypeLine(name);
    TypeLine(cards);
    TypeLine(fullName);
    TypeLine(sets);
  }

  // Runs CreateSet up to its last "Press any key." and stops there, window open.
  void RunToTheLastKey() {
    try {
      CreateSet();
      FAIL() << "CreateSet did not wait for the last key";
    } catch (const headless::KeysExhausted&) {
    }
  }

  TempDir dir_;
};

TEST_F(CreateSetTest, AHundredAndTwentyCards) {
  StartMachine();
  Answer("TOPPS", "120", "Topps 1990", "2");
  RunToTheLastKey();
  EXPECT_TRUE(FormShows("Card file created ok.  120 records written."));
  EXPECT_EQ(Trimmed(kBottom), "Card file created successfully.  Press any key.");
  EXPECT_TRUE(video::CursorVisible());
  EXPECT_EQ(ReadBytes("TOPPS.SET"), std::string(242, '\0'));
  EXPECT_EQ(ReadBytes("TOPPS.INF"), "Topps 1990\r\n2\r\n");
  EXPECT_FALSE(SetFileOpen());
  EXPECT_EQ(SetFileName, "TOPPS");
  EXPECT_EQ(FullName, "Topps 1990");
}

TEST_F(CreateSetTest, EndsWithTheWindowClosedAndTheCursorHidden) {
  StartMachine();
  Answer("A", "3", "A set", "1");
  TypeKey(keyboard::Plain(' '));
  CreateSet();
  EXPECT_FALSE(CreationCancelled);
  EXPECT_EQ(WindowDepth, 0);
  EXPECT_FALSE(video::CursorVisible());
  EXPECT_EQ(ReadBytes("A.SET").size(), 8u);
}

TEST_F(CreateSetTest, OnlyYesCreates) {
  struct Case {
    keyboard::PcKey key;
    bool yes;
  };
  const Case cases[] = {{keyboard::Plain('y'), true},  {keyboard::Plain('Y'), true},  {keyboard::Plain('n'), false},
                        {keyboard::Plain(13), false},  {keyboard::Plain(27), false}, {keyboard::Plain('j'), false},
                        {keyboard::Extended(21), false}};
  for (const Case& c : cases) {
    StartMachine();
    WriteBytes("OLD.SET", "\x05\x00");
    TypeKey(c.key);
    if (!c.yes) {
      CreateSet();
      EXPECT_TRUE(CreationCancelled);
      EXPECT_EQ(WindowDepth, 0);
      EXPECT_FALSE(video::CursorVisible());
      // The answer is written before the window closes; the window is gone now.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
      continue;
    }
    try {
      CreateSet();
    } catch (const headless::KeysExhausted&) {
    }
    EXPECT_FALSE(CreationCancelled);
    EXPECT_EQ(WindowDepth, 1) << "the form is open";
  }
}

TEST_F(CreateSetTest, NumbersOfCardsThatWriteNoRecord) {
  for (const std::string typed : {"0", "-5", "lots", ""}) {
    StartMachine();
    Answer("EMPTY", typed, "Nothing", "1");
    RunToTheLastKey();
    EXPECT_EQ(ReadBytes("EMPTY.SET"), "") << typed;
    EXPECT_TRUE(FormShows("Card file created ok.  " + typed + " records written.")) << typed;
  }
}

TEST_F(CreateSetTest, LeadingBlanksAreConvertedAndRepeated) {
  StartMachine();
  Answer("B", "  12", "Blanks", "1");
  RunToTheLastKey();
  EXPECT_EQ(ReadBytes("B.SET").size(), 26u);
  EXPECT_TRUE(FormShows("Card file created ok.    12 records written."));
}

TEST_F(CreateSetTest, ANumberOfCardsBeyondSixteenBitsIsAskedAgain) {
  StartMachine();
  TypeKey(keyboard::Plain('y'));
  TypeLine("BIG");
  TypeLine("40000");
  TypeLine("-40000");
  TypeLine("7");
  TypeLine("Big");
  TypeLine("3");
  RunToTheLastKey();
  EXPECT_EQ(ReadBytes("BIG.SET").size(), 16u);
  EXPECT_TRUE(FormShows("Card file created ok.  7 records written."));
}

TEST_F(CreateSetTest, TheSetsAnswerIsKeptAsTypedUpToThreeCharacters) {
  struct Case {
    std::string typed, stored;
    int16_t opened;
  };
  const Case cases[] = {{"100", "100", 10}, {"1000", "100", 10}, {"abc", "abc", 0}, {"5", "5", 5}};
  for (const Case& c : cases) {
    StartMachine();
    Answer("S", "2", "Sets", c.typed);
    TypeKey(keyboard::Plain(' '));
    CreateSet();
    EXPECT_EQ(ReadBytes("S.INF"), "Sets\r\n" + c.stored + "\r\n") << c.typed;
    SetFileName = "S.SET";
    LoadSet();
    EXPECT_EQ(SetsToComplete, c.opened) << c.typed;
  }
}

TEST_F(CreateSetTest, ALongBaseNameIsCutToSixtyFourCharacters) {
  StartMachine();
  const std::string name(70, 'N');
  Answer(name, "1", "Long", "1");
  TypeKey(keyboard::Plain(' '));
  CreateSet();
  EXPECT_EQ(ReadBytes(std::string(64, 'N') + ".SET").size(), 4u);
  EXPECT_TRUE(std::filesystem::exists(std::string(64, 'N') + ".INF"));
}

// Keys give code page 437 bytes; the files are named in UTF-8, so that the
// name reads the same in every other program. The form echoes what was typed.
TEST_F(CreateSetTest, ATypedNameIsCreatedInUtf8) {
  struct Case {
    const char* what;
    std::string typed, onDisk;
  };
  const Case cases[] = {{"accents", "\x82t\x82", "\xC3\xA9t\xC3\xA9"},
                        {"umlaut and box", "\x9A\xC9", "\xC3\x9C\xE2\x95\x94"},
                        {"ascii", "Topps 90", "Topps 90"},
                        {"cut to 64 characters first", std::string(70, '\x82'), [] {
                           std::string name;
                           for (int i = 0; i < 64; ++i) name += "\xC3\xA9";
                           return name;
                         }()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Empty();
    StartMachine();
    Answer(c.typed, "3", "Full", "1");
    RunToTheLastKey();
    EXPECT_EQ(SetFileName, c.onDisk);
    EXPECT_EQ(ReadBytes(c.onDisk + ".SET").size(), 8u);
    EXPECT_EQ(ReadBytes(c.onDisk + ".INF"), "Full\r\n1\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2) << "no other file";
  }
  dir_.Empty();
  StartMachine();
  TypeKey(keyboard::Plain('y'));
  TypeLine("\x82t\x82");
  RunToTheLastKey();  // stops at the number of cards
  bool echoed = false;
  for (int row = kTop; row <= kBottom; ++row) echoed = echoed || Trimmed(row) == ":\x82t\x82";
  EXPECT_TRUE(echoed);
}

TEST_F(CreateSetTest, AnExistingSetIsReplaced) {
  WriteBytes("OLD.SET", std::string(100, '\x07'));
  WriteBytes("OLD.INF", "Old\r\n9\r\n");
  StartMachine();
  Answer("OLD", "2", "New", "1");
  TypeKey(keyboard::Plain(' '));
  CreateSet();
  EXPECT_EQ(ReadBytes("OLD.SET"), std::string(6, '\0'));
  EXPECT_EQ(ReadBytes("OLD.INF"), "New\r\n1\r\n");
}

// The set that another CARDOLOG has open is not replaced under it: the
// creation ends with run-time error 32 before either of its files changes.
TEST_F(CreateSetTest, ASetOpenInAnotherCardologIsNotReplaced) {
  WriteBytes("OLD.SET", std::string(100, '\x07'));
  WriteBytes("OLD.INF", "Old\r\n9\r\n");
  const HeldElsewhere other("OLD.SET");
  ASSERT_TRUE(other.Held());
  StartMachine();
  Answer("old", "2", "New", "1");
  std::string message;
  try {
    CreateSet();
  } catch (const program::ProgramEnd& end) {
    message = end.message;
  }
  EXPECT_EQ(message, "Runtime error 32 at create old.SET");
  EXPECT_EQ(ReadBytes("OLD.SET"), std::string(100, '\x07'));
  EXPECT_EQ(ReadBytes("OLD.INF"), "Old\r\n9\r\n");
}

TEST_F(CreateSetTest, TheFormScrollsAsItIsAnswered) {
  StartMachine();
  Answer("TOPPS", "120", "Topps 1990", "2");
  RunToTheLastKey();
  // The warning has scrolled away; the last lines of the form are on screen.
  EXPECT_FALSE(FormShows("WARNING!  Make sure the set file you are creating does not"));
  EXPECT_TRUE(FormShows(":2"));
  EXPECT_TRUE(FormShows("Thanks... I'll be right back."));
  EXPECT_EQ(AttrAt(kBottom, kLeft), 0x1F);
}

}  // namespace
