// SPDX-License-Identifier: MIT
#include "setfiles/create_set.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "held_elsewhere.h"
#include "file_size_limit.h"
#include "machine.h"
#include "platform/pc/console.h"
#include "platform/program.h"
#include "platform/pc/video.h"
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
    } catch (const screenless::KeysExhausted&) {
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
  EXPECT_FALSE(IsSetOpen());
  EXPECT_EQ(OpenSet.SetFileName, "TOPPS");
  EXPECT_EQ(OpenSet.FullName, "Topps 1990");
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
    } catch (const screenless::KeysExhausted&) {
    }
    EXPECT_FALSE(CreationCancelled);
    EXPECT_EQ(WindowDepth, 1) << "the form is open";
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

// The number of sets is written as typed and read back from its first two
// characters when the set is opened: every answer taken comes back as the
// number typed.
TEST_F(CreateSetTest, TheSetsAnswerIsKeptAsTypedAndOpensAsTyped) {
  struct Case {
    std::string typed;
    int16_t opened;
  };
  const Case cases[] = {{"5", 5}, {"99", 99}, {"1", 1}, {" 7", 7}, {"05", 5}, {"+5", 5}, {"$A", 10}};
  for (const Case& c : cases) {
    std::filesystem::remove("S.SET");
    StartMachine();
    Answer("S", "2", "Sets", c.typed);
    TypeKey(keyboard::Plain(' '));
    CreateSet();
    EXPECT_EQ(ReadBytes("S.INF"), "Sets\r\n" + c.typed + "\r\n") << c.typed;
    OpenSet.SetFileName = "S.SET";
    LoadSet();
    EXPECT_EQ(OpenSet.SetsToComplete, c.opened) << c.typed;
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
    EXPECT_EQ(OpenSet.SetFileName, c.onDisk);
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

// Creating over an existing set (in any case) asks first; only Y replaces it,
// any other key goes back to the name.
TEST_F(CreateSetTest, AnExistingSetIsReplacedOnlyWhenTheUserSaysSo) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // typed after "y": names, with the answers to the question between
    std::string oldSet, oldInfo;     // OLD.SET and OLD.INF afterwards
    bool otherCreated;               // OTHER.SET was created instead
  };
  const std::string keptSet(100, '\x07'), keptInfo = "Old\r\n9\r\n";
  const Case cases[] = {
      {"Y replaces", {"OLD", "Y"}, std::string(6, '\0'), "New\r\n1\r\n", false},
      {"y replaces, typed in another case", {"old", "y"}, std::string(6, '\0'), "New\r\n1\r\n", false},
      {"N goes back to the name", {"OLD", "N", "OTHER"}, keptSet, keptInfo, true},
      {"Esc goes back too", {"OLD", "\x1b", "OTHER"}, keptSet, keptInfo, true},
      {"then Y", {"OLD", "n", "OLD", "Y"}, std::string(6, '\0'), "New\r\n1\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("OTHER.SET");
    std::filesystem::remove("OTHER.INF");
    WriteBytes("OLD.SET", keptSet);
    WriteBytes("OLD.INF", keptInfo);
    StartMachine();
    TypeKey(keyboard::Plain('y'));
    for (const std::string& line : c.lines) {
      if (line.size() == 1 && std::string("YyNn\x1b").find(line) != std::string::npos) {
        TypeKey(keyboard::Plain(static_cast<uint8_t>(line[0])));
      } else {
        TypeLine(line);
      }
    }
    TypeLine("2");
    TypeLine("New");
    TypeLine("1");
    TypeKey(keyboard::Plain(' '));
    CreateSet();
    EXPECT_EQ(ReadBytes("OLD.SET"), c.oldSet);
    EXPECT_EQ(ReadBytes("OLD.INF"), c.oldInfo);
    EXPECT_EQ(std::filesystem::exists("OTHER.SET"), c.otherCreated);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
    EXPECT_EQ(names.size(), c.otherCreated ? 4u : 2u) << "a temporary file is left";
  }
}

// The question, in the style of the creation question, names the file found.
TEST_F(CreateSetTest, TheReplaceQuestionNamesTheExistingFile) {
  WriteBytes("CARDS.SET", std::string(4, '\0'));
  StartMachine();
  TypeKey(keyboard::Plain('y'));
  TypeLine("cards");
  try {
    CreateSet();
    FAIL() << "no question";
  } catch (const screenless::KeysExhausted&) {
  }
  EXPECT_EQ(RowBytes(17, 47, 75), "CARDS.SET exists. Replace it?") << RowBytes(17, 1, 80);
  EXPECT_EQ(AttrAt(17, 50), 0x3E);
  EXPECT_EQ(RowBytes(15, 45, 45), "\xD5") << "the frame of the question window";
  EXPECT_EQ(ReadBytes("CARDS.SET"), std::string(4, '\0'));
}

// The set that another CARDOLOG has open is not replaced under it: the
// creation ends with run-time error 32 before either of its files changes.
// A set another CARDOLOG has open is never replaced: the error window says
// so and the name is asked for again.
TEST_F(CreateSetTest, ASetOpenInAnotherCardologIsNotReplaced) {
  WriteBytes("OLD.SET", std::string(100, '\x07'));
  WriteBytes("OLD.INF", "Old\r\n9\r\n");
  const HeldElsewhere other("OLD.SET");
  ASSERT_TRUE(other.Held());
  StartMachine();
  TypeKey(keyboard::Plain('y'));
  TypeLine("old");
  try {
    CreateSet();
    FAIL() << "no error window";
  } catch (const screenless::KeysExhausted&) {
  }
  EXPECT_NE(RowBytes(14, 21, 60).find("This set is open in another CARDOLOG."), std::string::npos) << RowBytes(14);
  StartMachine();
  TypeKey(keyboard::Plain('y'));
  TypeLine("old");
  TypeKey(keyboard::Plain(' '));
  TypeLine("OTHER");
  TypeLine("2");
  TypeLine("New");
  TypeLine("1");
  TypeKey(keyboard::Plain(' '));
  CreateSet();
  EXPECT_EQ(ReadBytes("OLD.SET"), std::string(100, '\x07'));
  EXPECT_EQ(ReadBytes("OLD.INF"), "Old\r\n9\r\n");
  EXPECT_EQ(ReadBytes("OTHER.SET"), std::string(6, '\0'));
}

// The form's interior as it stands: each row's text and colours.
std::vector<std::string> FormRows() {
  std::vector<std::string> rows;
  for (int row = kTop; row <= kBottom; ++row) {
    std::string cells = RowBytes(row, kLeft, kRight) + "|";
    for (int column = kLeft; column <= kRight; ++column) cells += static_cast<char>(AttrAt(row, column));
    rows.push_back(cells);
  }
  return rows;
}

// A window over the form (the question whether to replace a set, or the
// message that another CARDOLOG has it open) leaves the form as it was: the
// rows written before it stay, and the next prompt follows them.
TEST_F(CreateSetTest, TheFormGoesOnWhereItStoodAfterAWindowOverIt) {
  struct Case {
    const char* what;
    bool heldElsewhere;
    uint8_t key;  // the answer, or the key that closes the message
    std::vector<std::string> next;
  };
  const std::vector<std::string> nameAgain = {"", "Enter name of set to create (no extension).", " |------|", ":"};
  const Case cases[] = {
      {"Replace answered N", false, 'n', nameAgain},
      {"Replace answered Y", false, 'y', {"", "Enter the number of total cards in your set.", " |-|", ":"}},
      {"open in another CARDOLOG", true, ' ', nameAgain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Empty();
    WriteBytes("OLD.SET", std::string(4, '\0'));
    WriteBytes("OLD.INF", "Old\r\n2\r\n");
    std::optional<HeldElsewhere> other;
    if (c.heldElsewhere) {
      ASSERT_TRUE(other.emplace("OLD.SET").Held());
    }

    StartMachine();
    TypeKey(keyboard::Plain('y'));
    TypeText("OLD");  // the name typed, its Enter not yet
    RunToTheLastKey();
    const std::vector<std::string> before = FormRows();
    const int nameRow = console::CursorScreenRow();

    StartMachine();
    TypeKey(keyboard::Plain('y'));
    TypeLine("OLD");
    TypeKey(keyboard::Plain(c.key));
    RunToTheLastKey();
    const std::vector<std::string> after = FormRows();
    for (int row = kTop; row <= nameRow; ++row)
      EXPECT_EQ(after[row - kTop], before[row - kTop]) << "row " << row;
    for (std::size_t i = 0; i < c.next.size(); ++i)
      EXPECT_EQ(Trimmed(nameRow + 1 + static_cast<int>(i)), c.next[i]) << "row " << nameRow + 1 + i;
    EXPECT_EQ(console::CursorScreenRow(), nameRow + static_cast<int>(c.next.size()));
    EXPECT_EQ(console::CursorScreenColumn(), kLeft + 1);
    EXPECT_TRUE(video::CursorVisible());
  }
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

// A name that is empty or starts with "." (hidden files the selector never
// lists) or holds a "/" (files elsewhere) is asked for again; the next good
// name is taken.
TEST_F(CreateSetTest, ANameThatIsEmptyHiddenOrHoldsASlashIsAskedAgain) {
  struct Case {
    const char* what;
    std::vector<std::string> bad;
  };
  const Case cases[] = {
      {"empty", {""}},
      {"a subdirectory", {"sets/TOPPS"}},
      {"back out of a subdirectory", {"sets/../TOPPS"}},
      {"an absolute path", {dir_.Path().string() + "/sets/TOPPS"}},
      {"a slash alone", {"/"}},
      {"several bad names in a row", {"", "sets/", "/"}},
      {"a hidden name", {".X"}},
      {"a dot alone", {"."}},
      {"two dots", {".."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Empty();
    std::filesystem::create_directory("sets");
    StartMachine();
    TypeKey(keyboard::Plain('y'));
    for (const std::string& name : c.bad) TypeLine(name);
    TypeLine("GOOD");
    TypeLine("3");
    TypeLine("Good set");
    TypeLine("2");
    TypeKey(keyboard::Plain(' '));
    CreateSet();
    EXPECT_FALSE(CreationCancelled);
    EXPECT_EQ(OpenSet.SetFileName, "GOOD");
    EXPECT_EQ(ReadBytes("GOOD.SET").size(), 8u);
    EXPECT_EQ(ReadBytes("GOOD.INF"), "Good set\r\n2\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 3) << "GOOD.SET, GOOD.INF and sets";
    EXPECT_TRUE(std::filesystem::is_empty("sets"));
  }
}

// The question asked again, as it stands when the form waits for the answer:
// the last rows of the form up to the cursor, their text and their runs of
// colours, and the cursor's column.
struct AskedAgain {
  std::vector<std::string> rows;
  std::vector<std::vector<uint8_t>> colours;
  int cursorColumn;
};

AskedAgain QuestionOnScreen() {
  AskedAgain asked;
  const int cursorRow = console::CursorScreenRow();
  for (int row = cursorRow - 6; row <= cursorRow; ++row) {
    asked.rows.push_back(Trimmed(row));
    std::vector<uint8_t> runs;
    for (int column = kLeft; column <= kRight; ++column) {
      if (runs.empty() || runs.back() != AttrAt(row, column)) runs.push_back(AttrAt(row, column));
    }
    asked.colours.push_back(runs);
  }
  asked.cursorColumn = console::CursorScreenColumn();
  return asked;
}

TEST_F(CreateSetTest, ARefusedNameIsAskedAgainAsARefusedNumberIs) {
  StartMachine();
  TypeKey(keyboard::Plain('y'));
  TypeLine("TOPPS");
  TypeLine("40000");
  RunToTheLastKey();
  const AskedAgain number = QuestionOnScreen();
  EXPECT_EQ(number.rows, (std::vector<std::string>{"Enter the number of total cards in your set.", " |-|", ":40000", "",
                                                    "Enter the number of total cards in your set.", " |-|", ":"}));

  StartMachine();
  TypeKey(keyboard::Plain('y'));
  TypeLine("sets/TOPPS");
  RunToTheLastKey();
  const AskedAgain name = QuestionOnScreen();
  EXPECT_EQ(name.rows, (std::vector<std::string>{"Enter name of set to create (no extension).", " |------|",
                                                  ":sets/TOPPS", "", "Enter name of set to create (no extension).",
                                                  " |------|", ":"}));
  EXPECT_EQ(name.colours, number.colours);
  EXPECT_EQ(name.cursorColumn, number.cursorColumn);
  EXPECT_EQ(name.cursorColumn, kLeft + 1) << "right after the colon";
  EXPECT_TRUE(video::CursorVisible());
}

// A number of cards below 1 would make a set without a card; a number of sets
// that opening the set would not read back as typed ("100" opens as 10,
// "007" as none) would file every card wrongly. Both are asked again with
// nothing written, and the next good answer is taken.
TEST_F(CreateSetTest, AnswersThatWouldMakeAWrongSetAreAskedAgain) {
  struct Case {
    bool cards;  // the number of cards, else the number of sets
    std::string typed;
  };
  const Case cases[] = {
      {true, "0"},    {true, "-5"},   {true, "abc"},  {true, ""},     {true, "-32768"}, {false, "100"},
      {false, "999"}, {false, "007"}, {false, "1000"}, {false, "0"},  {false, "-5"},    {false, "abc"},
      {false, ""},    {false, "5 "},  {false, "$0A"}, {false, "00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.cards ? "cards '" : "sets '") + c.typed + "'");
    const std::string question = c.cards ? "Enter the number of total cards in your set."
                                         : "Enter the number of sets you would like to try to complete.";
    const std::string echo = (":" + c.typed).substr(0, (":" + c.typed).find_last_not_of(' ') + 1);
    using Rows = std::vector<std::string>;
    const Rows again = c.cards ? Rows{question, " |-|", echo, "", question, " |-|", ":"}
                               : Rows{"", question, echo, "", question, ":"};
    dir_.Empty();
    StartMachine();
    TypeKey(keyboard::Plain('y'));
    TypeLine("T");
    TypeLine(c.cards ? c.typed : "3");
    if (!c.cards) TypeLine("Topps");
    if (!c.cards) TypeLine(c.typed);
    RunToTheLastKey();
    const AskedAgain asked = QuestionOnScreen();
    EXPECT_EQ(std::vector<std::string>(asked.rows.end() - static_cast<std::ptrdiff_t>(again.size()), asked.rows.end()),
              again);
    EXPECT_TRUE(std::filesystem::is_empty(".")) << "nothing written";

    dir_.Empty();
    StartMachine();
    TypeKey(keyboard::Plain('y'));
    TypeLine("T");
    if (c.cards) TypeLine(c.typed);
    TypeLine("3");
    TypeLine("Topps");
    if (!c.cards) TypeLine(c.typed);
    TypeLine("2");
    TypeKey(keyboard::Plain(' '));
    CreateSet();
    EXPECT_EQ(ReadBytes("T.SET"), std::string(8, '\0'));
    EXPECT_EQ(ReadBytes("T.INF"), "Topps\r\n2\r\n");
  }
}

}  // namespace

namespace {

// A creation that fails part way (the file size limit gives a real EFBIG)
// leaves the set whole or not at all: a new name leaves no file, an old set
// being replaced keeps its files byte for byte.
TEST_F(CreateSetTest, AFailedCreationLeavesNoHalfSet) {
  for (const bool over : {false, true}) {
    SCOPED_TRACE(over ? "over an old set" : "a new name");
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
    if (over) {
      WriteBytes("BIG.SET", std::string(10, '\x01'));
      WriteBytes("BIG.INF", "Old\r\n3\r\n");
    }
    StartMachine();
    TypeKey(keyboard::Plain('y'));
    TypeLine("BIG");
    if (over) TypeKey(keyboard::Plain('y'));
    TypeLine("30000");
    TypeLine("Big");
    TypeLine("2");
    EXPECT_EQ(RunTimeErrorUnderLimit(4096, CreateSet), 101);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    if (over) {
      EXPECT_EQ(names, (std::vector<std::string>{"BIG.INF", "BIG.SET"}));
      EXPECT_EQ(ReadBytes("BIG.SET"), std::string(10, '\x01'));
      EXPECT_EQ(ReadBytes("BIG.INF"), "Old\r\n3\r\n");
    } else {
      EXPECT_TRUE(names.empty()) << names.front();
    }
  }
}

}  // namespace

namespace {

// The open set is this program's own: creating over it asks and replaces,
// as over any other set; it is no set "open in another CARDOLOG".
TEST_F(CreateSetTest, TheOpenSetCanBeCreatedAnew) {
  WriteBytes("CARDS.SET", std::string(8, '\x05'));
  WriteBytes("CARDS.INF", "Old\r\n2\r\n");
  StartMachine();
  OpenSet.SetFileName = "CARDS.SET";
  ASSERT_TRUE(LoadSet());
  TypeKey(keyboard::Plain('y'));
  TypeLine("CARDS");
  TypeKey(keyboard::Plain('y'));
  TypeLine("2");
  TypeLine("New");
  TypeLine("1");
  TypeKey(keyboard::Plain(' '));
  CreateSet();
  EXPECT_EQ(ReadBytes("CARDS.SET"), std::string(6, '\0'));
  EXPECT_EQ(ReadBytes("CARDS.INF"), "New\r\n1\r\n");
  EXPECT_FALSE(IsSetOpen());
}

}  // namespace
