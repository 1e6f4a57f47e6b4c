// SPDX-License-Identifier: MIT
#include "setfiles/open_set.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "held_elsewhere.h"
#include "machine.h"
#include "open_test_set.h"
#include "setfiles/require_open_set.h"
#include "ui/windows.h"
#include "platform/program.h"
#include "temp_dir.h"
#include "within_time.h"

namespace {

// The tests write small set and info files, open them with LoadSet and check the global OpenSet,
// the screen or the bytes left on disk. The fixture's Load starts the machine anew before naming
// and opening the set, so cases in a loop do not inherit state. Tests that need the previous set
// still open, or LoadSet's result, call LoadSet directly. Run-time errors arrive as a thrown
// program::ProgramEnd, and cases that could block for good run in a child with a time limit. The
// last tests cover the lock that keeps two programs out of one set.
class LoadSetTest : public ::testing::Test {
 protected:
  void Load(const std::string& setName = "CARDS.SET") {
    StartMachine();
    OpenSet.SetFileName = setName;
    LoadSet();
  }
  TempDir dir_;
};

TEST_F(LoadSetTest, TheSizeOfTheSetFileGivesTheCards) {
  struct Case {
    std::size_t bytes;
    int32_t cards;
  };
  // Counts are two bytes each and record 0 is no card, so cards = bytes / 2 - 1, rounded down: 242
  // / 2 - 1 = 120, and 7 bytes hold 3 whole records, thus 2 cards. An empty file gives -1 and
  // still counts as open. 65538 bytes would give 32768, which is held at 32767.
  const Case cases[] = {{242, 120}, {2, 0}, {0, -1}, {1, -1}, {7, 2}, {65536, 32767},
                         // No set has more records than 0 to 32767: a larger file is read as its first ones.
                         {65538, 32767}, {100002, 32767}};
  for (const Case& c : cases) {
    WriteBytes("CARDS.SET", std::string(c.bytes, '\0'));
    WriteBytes("CARDS.INF", "Cards\r\n2\r\n");
    Load();
    EXPECT_EQ(OpenSet.TotalCards, c.cards) << c.bytes << " bytes";
    EXPECT_TRUE(IsSetOpen());
  }
}

TEST_F(LoadSetTest, TheSecondInfoLine) {
  struct Case {
    std::string info;
    std::string text;
    int16_t sets;
  };
  // At most two characters of the line are kept, so "100" becomes "10" and counts as 10. A leading
  // blank is accepted but a trailing one makes the number invalid, which gives 0, as do letters
  // and a missing line. "$A" is read as hexadecimal, and a bare line feed ends a line too.
  const Case cases[] = {
      {"Cards\r\n2\r\n", "2", 2},   {"Cards\r\n100\r\n", "10", 10}, {"Cards\r\nabc\r\n", "ab", 0},
      {"Cards\r\n 5\r\n", " 5", 5}, {"Cards\r\n5 \r\n", "5 ", 0},    {"Cards\r\n$A\r\n", "$A", 10},
      {"Cards\r\n", "", 0},         {"Cards", "", 0},                {"Cards\n3\n", "3", 3},
      {"Cards\r\n-1\r\n", "-1", -1},
  };
  for (const Case& c : cases) {
    WriteSetFile("CARDS.SET", {0, 0});
    WriteBytes("CARDS.INF", c.info);
    Load();
    EXPECT_EQ(OpenSet.SetsToCompleteText, c.text) << c.info;
    EXPECT_EQ(OpenSet.SetsToComplete, c.sets) << c.info;
    EXPECT_EQ(OpenSet.FullName, "Cards");
  }
}

TEST_F(LoadSetTest, ALongFullNameIsCutTo255) {
  WriteSetFile("CARDS.SET", {0});
  WriteBytes("CARDS.INF", std::string(300, 'F') + "\r\n4\r\n");
  Load();
  EXPECT_EQ(OpenSet.FullName, std::string(255, 'F'));
  EXPECT_EQ(OpenSet.SetsToComplete, 4) << "the rest of the long line is skipped, not read as line 2";
}

TEST_F(LoadSetTest, NamesAreFoundWithoutRegardToCase) {
  // The files exist only in lower case while the name asked for is in upper case. BaseName keeps
  // the spelling asked for, and the full name "Lower" shows that the info file was matched in the
  // same way.
  WriteSetFile("cards.set", {0, 3});
  WriteBytes("cards.inf", "Lower\r\n1\r\n");
  Load("CARDS.SET");
  EXPECT_EQ(OpenSet.BaseName, "CARDS");
  EXPECT_EQ(OpenSet.FullName, "Lower");
  ReadCardCount(1);
  EXPECT_EQ(OpenSet.CardCount, 3);
}

TEST_F(LoadSetTest, TheBaseNameIsTheNameBeforeItsExtension) {
  struct Case {
    std::string file, base;
  };
  // Only a dot in the last part of the path starts an extension, and only the last such dot:
  // "1990.Topps.SET" loses just ".SET", and the dot in "my.dir/CARDS" belongs to the folder, so
  // nothing is cut.
  const Case cases[] = {{"CARDS.SET", "CARDS"}, {"1990.Topps.SET", "1990.Topps"}, {"sets/A.SET", "sets/A"},
                        {"my.dir/CARDS", "my.dir/CARDS"}};
  for (const Case& c : cases) EXPECT_EQ(BaseNameOf(c.file), c.base) << c.file;
  std::filesystem::create_directory("sets");
  WriteSetFile("sets/A.SET", {0});
  WriteBytes("sets/A.INF", "In a folder\r\n1\r\n");
  Load("sets/A.SET");
  EXPECT_EQ(OpenSet.FullName, "In a folder");
}

TEST_F(LoadSetTest, AMissingInfoFileIsRunTimeError2) {
  WriteSetFile("CARDS.SET", {0, 0});
  try {
    Load();
    FAIL() << "expected a run-time error";
  } catch (const program::ProgramEnd& end) {
    EXPECT_EQ(end.code, 2);
    // The set file exists here, so the message has to name the info file as the one not found.
    EXPECT_NE(end.message.find("CARDS.INF"), std::string::npos) << end.message;
  }
}

TEST_F(LoadSetTest, CountsAreStoredLowByteFirstAndRecordZeroIsARecord) {
  WriteSetFile("CARDS.SET", {0, 0, 0});
  WriteBytes("CARDS.INF", "Cards\r\n2\r\n");
  Load();
  // Record n starts at byte 2n. Writing 1, then 2, then 0 shows that the place follows from the
  // argument and not from where the last write ended.
  OpenSet.CardCount = 1;
  WriteCardCount(1);
  OpenSet.CardCount = -1;
  WriteCardCount(2);
  OpenSet.CardCount = 0x1234;
  WriteCardCount(0);
  // The length 6 is needed: without it the string would end at the \x00 byte, after three of the
  // six bytes.
  EXPECT_EQ(ReadBytes("CARDS.SET"), std::string("\x34\x12\x01\x00\xFF\xFF", 6));
  ReadCardCount(0);
  EXPECT_EQ(OpenSet.CardCount, 0x1234);
}

TEST_F(LoadSetTest, ReadingPastTheLastCardIsARunTimeError) {
  WriteSetFile("CARDS.SET", {0, 0});
  WriteBytes("CARDS.INF", "Cards\r\n2\r\n");
  Load();
  try {
    // Two records are numbers 0 and 1, so 2 is the first one past the end.
    ReadCardCount(2);
    FAIL() << "expected a run-time error";
  } catch (const program::ProgramEnd& end) {
    EXPECT_EQ(end.code, 100);
  }
}

TEST_F(LoadSetTest, LoadingAnotherSetClosesTheFirst) {
  WriteSetFile("A.SET", {0, 1});
  WriteBytes("A.INF", "A\r\n1\r\n");
  WriteSetFile("B.SET", {0, 2, 2});
  WriteBytes("B.INF", "B\r\n2\r\n");
  Load("A.SET");
  // The system hands out the lowest free descriptor, so the second set can get the same number
  // only if the first was closed by then.
  const int firstFd = OpenSet.SetFile.fd;
  // Load is not used here, because it would start the machine anew before the second set is
  // opened.
  OpenSet.SetFileName = "B.SET";
  LoadSet();
  EXPECT_EQ(OpenSet.TotalCards, 2);
  EXPECT_EQ(OpenSet.FullName, "B");
  EXPECT_EQ(OpenSet.SetFile.fd, firstFd) << "the first file's descriptor was given back before the second was opened";
}

// A set file or info file that is no file: a FIFO (which would wait in
// open() for a writer, for good), a link to a device (/dev/zero would be read
// for ever, /dev/null swallows every count). Each is access denied at once.
struct NotAFileCase {
  const char* name;
  // The name given to LoadSet. It differs from CARDS.SET only where a device is named directly,
  // without a link.
  const char* setFileName;
  const char* setFile;   // what CARDS.SET is: "fifo", a link target, or "" for a regular set file
  const char* infoFile;  // the same for CARDS.INF
  const char* message;
};

// GoogleTest finds this through the parameter's namespace, so it must stay beside the struct;
// without it a failing case would be printed as raw bytes.
void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }

class LoadSetOfNotAFile : public ::testing::TestWithParam<NotAFileCase> {
 protected:
  // Any text other than "" and "fifo" is taken as a link target. The ASSERT_ macros return without
  // a value, so this helper has to be void.
  static void Make(const std::string& name, const std::string& what, const std::string& regular) {
    if (what.empty()) {
      WriteBytes(name, regular);
    } else if (what == "fifo") {
      ASSERT_EQ(mkfifo(name.c_str(), 0666), 0);
    } else {
      ASSERT_EQ(symlink(what.c_str(), name.c_str()), 0);
    }
  }
  TempDir dir_;
};

TEST_P(LoadSetOfNotAFile, IsRunTimeError5AtOnce) {
  const NotAFileCase& c = GetParam();
  // Both regular contents are valid, three zero counts and a complete info file, so an error can
  // come only from the file that the case replaces.
  Make("CARDS.SET", c.setFile, std::string(6, '\0'));
  Make("CARDS.INF", c.infoFile, "Cards\r\n2\r\n");
  // Opening a FIFO or reading an endless device could hang, so the load runs in a child that gets
  // 2 seconds. Whether it ended is asserted first, since its code and message mean nothing
  // otherwise.
  const EndInChild end = RunInChildWithin(2000, [&] {
    StartMachine();
    OpenSet.SetFileName = c.setFileName;
    LoadSet();
  });
  ASSERT_TRUE(end.ended) << "LoadSet still running after 2 s";
  EXPECT_EQ(end.code, 5);
  EXPECT_EQ(end.message, c.message);
}

// The last argument turns each case's name into the end of its test name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LoadSetOfNotAFile,
    ::testing::Values(
        NotAFileCase{"InfoFifo", "CARDS.SET", "", "fifo", "Runtime error 5 at open CARDS.INF"},
        NotAFileCase{"InfoLinkToDevZero", "CARDS.SET", "", "/dev/zero", "Runtime error 5 at open CARDS.INF"},
        NotAFileCase{"InfoLinkToDevNull", "CARDS.SET", "", "/dev/null", "Runtime error 5 at open CARDS.INF"},
        NotAFileCase{"SetFifo", "CARDS.SET", "fifo", "", "Runtime error 5 at open CARDS.SET"},
        NotAFileCase{"SetLinkToDevNull", "CARDS.SET", "/dev/null", "", "Runtime error 5 at open CARDS.SET"},
        NotAFileCase{"SetLinkToDevZero", "CARDS.SET", "/dev/zero", "", "Runtime error 5 at open CARDS.SET"},
        NotAFileCase{"SetIsACharacterDevice", "/dev/null", "", "", "Runtime error 5 at open /dev/null"},
        NotAFileCase{"SetLinkToATerminal", "CARDS.SET", "/dev/tty", "", "Runtime error 5 at open CARDS.SET"}),
    [](const ::testing::TestParamInfo<NotAFileCase>& param) { return std::string(param.param.name); });

TEST_F(LoadSetTest, SetAndInfoFilesReachedThroughLinksOpen) {
  std::filesystem::create_directory("store");
  WriteSetFile("store/topps.dat", {0, 4, 0});
  WriteBytes("store/topps.txt", "Linked\r\n3\r\n");
  // The targets have other names and extensions, so the info file must be looked up from the
  // link's name, CARDS.SET to CARDS.INF. Reading store/topps.dat at the end shows that a count is
  // written through the link into the target.
  ASSERT_EQ(symlink("store/topps.dat", "CARDS.SET"), 0);
  ASSERT_EQ(symlink("store/topps.txt", "CARDS.INF"), 0);
  Load();
  EXPECT_EQ(OpenSet.TotalCards, 2);
  EXPECT_EQ(OpenSet.FullName, "Linked");
  EXPECT_EQ(OpenSet.SetsToComplete, 3);
  ReadCardCount(1);
  EXPECT_EQ(OpenSet.CardCount, 4);
  OpenSet.CardCount = 9;
  WriteCardCount(2);
  EXPECT_EQ(ReadSetFile("store/topps.dat"), (std::vector<int16_t>{0, 4, 9}));
}

// The error window's cells, rows 12 to 19 and columns 20 to 61 with the shadow.
std::string WindowAttributes() {
  // Row by row, 8 rows of 42 cells give 336 bytes, so two windows can be compared as plain
  // strings.
  std::string attrs;
  for (int row = 12; row <= 19; ++row)
    for (int column = 20; column <= 61; ++column) attrs += static_cast<char>(AttrAt(row, column));
  return attrs;
}

// A set that another CARDOLOG holds is not opened: the error window says
// so, in the colours and frame of the no-open-set guard, and after a key no
// set is open at all; the set that was open before is closed too.
TEST_F(LoadSetTest, ASetOpenInAnotherCardologIsNotOpened) {
  WriteSetFile("A.SET", {0, 1});
  WriteBytes("A.INF", "A\r\n1\r\n");
  WriteSetFile("CARDS.SET", {0, 0, 0});
  WriteBytes("CARDS.INF", "Cards\r\n2\r\n");
  StartMachine();
  // No set is open on a fresh machine, so the guard shows its window and waits. Its cells are
  // recorded now as the pattern for LoadSet's window.
  EXPECT_TRUE(StopsWaiting(RequireOpenSet));
  const std::string guard = WindowAttributes();
  const std::string guardTitle = RowBytes(12, 20, 59);
  const std::string guardLastLine = RowBytes(17, 21, 58);

  Load("A.SET");
  // This hold lasts to the end of the test, so the second attempt below meets the same lock.
  const HeldElsewhere other("CARDS.SET");
  ASSERT_TRUE(other.Held());
  OpenSet.SetFileName = "CARDS.SET";
  EXPECT_TRUE(StopsWaiting([] { LoadSet(); })) << "the window waits for a key";
  EXPECT_FALSE(IsSetOpen());
  EXPECT_EQ(TextFrom(14, 21, 58), " This set is open in another CARDOLOG.");
  EXPECT_EQ(TextFrom(15, 21, 58), "         Close it there first.");
  EXPECT_EQ(RowBytes(12, 20, 59), guardTitle);
  EXPECT_EQ(RowBytes(17, 21, 58), guardLastLine) << "Press a key.";
  EXPECT_EQ(WindowAttributes(), guard);

  // The first attempt was left waiting for a key. This one gets its key in advance, so LoadSet can
  // return and its result be checked.
  StartMachine();
  Load("A.SET");
  OpenSet.SetFileName = "CARDS.SET";
  TypeExtended(72);  // an arrow key closes it, its scan code too
  EXPECT_FALSE(LoadSet());
  EXPECT_FALSE(IsSetOpen());
  EXPECT_EQ(WindowDepth, 0);
  // An extended key is read as two codes, a zero and then the scan code. If closing the window
  // took only the first, 72 would be left for the next reader.
  EXPECT_FALSE(keyboard::KeyPressed());
  // A.SET has two records, thus 1 card; CARDS.SET would have given 2.
  EXPECT_EQ(OpenSet.TotalCards, 1) << "the rest of the open set stays as it was";
  EXPECT_EQ(ReadSetFile("CARDS.SET"), (std::vector<int16_t>{0, 0, 0}));
}

TEST_F(LoadSetTest, TheOpenSetHoldsItsLockUntilItIsClosed) {
  WriteSetFile("CARDS.SET", {0, 0, 0});
  WriteBytes("CARDS.INF", "Cards\r\n2\r\n");
  Load();
  ASSERT_TRUE(IsSetOpen());
  // The lock belongs to an open file and not to a process, so a second open in this same process
  // is refused just as another program would be, and closing that second file leaves the first
  // one's lock in place.
  EXPECT_FALSE(LockableElsewhere("CARDS.SET"));
  CloseSetFile();
  EXPECT_TRUE(LockableElsewhere("CARDS.SET"));
  OpenSet.SetFileName = "CARDS.SET";
  EXPECT_TRUE(LoadSet());
  EXPECT_TRUE(IsSetOpen());
}

}  // namespace
