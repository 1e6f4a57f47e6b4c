// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "open_test_set.h"
#include "platform/pc/console.h"
#include "platform/printer/printer.h"
#include "platform/program.h"
#include "reports/print_inventory.h"
#include "reports/print_missing.h"
#include "reports/report_page.h"
#include "ui/windows.h"

namespace {

using keyboard::Plain;

// Runs whole reports into files, a pipe and a FIFO and compares the bytes with text built here
// from a header, grid entries and a page end for each set. A test opens a set, and then the
// printer is opened, the key the report waits for is queued, the report runs and the printer is
// closed. That order matters: the key must be there before the report asks for it, and the output
// is read after the close. Other tests look at the windows and colours a report leaves behind and
// at how a failing printer ends the program.
std::string Header(const std::string& line3, const std::string& sets, int set,
                   const std::string& fullName = "Donruss 1986", const std::string& file = "CARDS.SET") {
  return "\r\nCARDOLOG v2.01\r\n" + line3 + "\r\nSet Name:  " + fullName + " (" + file + ")\r\nMakes " + sets +
         " sets.\r\n\r\nReport for set #" + std::to_string(set) + " of " + sets + "\r\n\r\n";
}

const std::string kInventory = "Report : Listing of all cards in set(s).";
const std::string kMissing = "Report : Listing of all cards missing in all sets.";

// Puts no line breaks between entries, so a grid of more than five cards is pieced together by the
// caller.
std::string Entries(std::initializer_list<int> cards) {
  std::string out;
  for (int c : cards) out += GridEntry(c);
  return out;
}

// The line end closes the grid's last line, even an empty one, and the form feed ends the page.
const std::string kPageEnd = "\r\n\f";

class ReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {}
  void Print(void (*report)(), keyboard::PcKey key = Plain(13)) {
    // Opening alone creates no file: the tests where nothing is printed find no out.prn
    // afterwards.
    printer::Open("out.prn");
    TypeKey(key);
    report();
    printer::Close();
  }
  TempDir dir_;
};

TEST_F(ReportsTest, GridEntriesAreSeventeenWide) {
  EXPECT_EQ(GridEntry(7), "7" + std::string(16, ' '));
  EXPECT_EQ(GridEntry(42), "42" + std::string(15, ' '));
  EXPECT_EQ(GridEntry(999), "999" + std::string(14, ' '));
  EXPECT_EQ(GridEntry(1000), "1000" + std::string(13, ' '));
  EXPECT_EQ(GridEntry(32767), "32767" + std::string(12, ' '));
  // Ten digits still leave seven blanks. The padding stays at the end of a line too, which is why
  // Entries can simply join.
  EXPECT_EQ(GridEntry(INT32_MAX), "2147483647" + std::string(7, ' '));
}

TEST_F(ReportsTest, TheWorkedExampleInventory) {
  // Record 0 belongs to no card, so the element at index n is card n's count. A card is in set k
  // when its count is at least k: the counts 2, 0, 1, 2, 1, 0, 2 put cards 1, 3, 4, 5 and 7 in set
  // 1, and 1, 4 and 7 in set 2.
  OpenTestSet(7, "2", {0, 2, 0, 1, 2, 1, 0, 2});
  Print(PrintInventory);
  EXPECT_EQ(ReadBytes("out.prn"), Header(kInventory, "2", 1) + Entries({1, 3, 4, 5, 7}) + kPageEnd +
                                      Header(kInventory, "2", 2) + Entries({1, 4, 7}) + kPageEnd);
  EXPECT_EQ(WindowDepth, 0);
  // The mask keeps the background bits of the attribute; 10h is blue.
  EXPECT_EQ(console::TextAttr() & 0x70, 0x10);
}

TEST_F(ReportsTest, TheWorkedExampleMissing) {
  OpenTestSet(7, "2", {0, 2, 0, 1, 2, 1, 0, 2});
  Print(PrintMissing);
  EXPECT_EQ(ReadBytes("out.prn"), Header(kMissing, "2", 1) + Entries({2, 6}) + kPageEnd + Header(kMissing, "2", 2) +
                                      Entries({2, 3, 5, 6}) + kPageEnd);
  EXPECT_EQ(console::TextAttr() & 0x70, 0x40) << "a printed missing report leaves the background red";
}

TEST_F(ReportsTest, AFullLineFollowedByUnlistedCardsEndsWithAnEmptyLine) {
  OpenTestSet(6, "1", {0, 1, 1, 1, 1, 1, 0});
  Print(PrintInventory);
  // The fifth entry brings its own line break. Card 6 is not held and adds nothing, so the page
  // end's break makes an empty line.
  EXPECT_EQ(ReadBytes("out.prn"), Header(kInventory, "1", 1) + Entries({1, 2, 3, 4, 5}) + "\r\n" + kPageEnd);
}

TEST_F(ReportsTest, LinesOfFiveAndTwoPagesInARow) {
  std::vector<int16_t> records{0};
  // One of each card: set 1 lacks nothing and prints a page without a grid, and set 2 lacks all
  // twelve.
  for (int i = 1; i <= 12; ++i) records.push_back(1);
  OpenTestSet(12, "2", records);
  Print(PrintMissing);
  const std::string grid = Entries({1, 2, 3, 4, 5}) + "\r\n" + Entries({6, 7, 8, 9, 10}) + "\r\n" + Entries({11, 12});
  EXPECT_EQ(ReadBytes("out.prn"), Header(kMissing, "2", 1) + kPageEnd + Header(kMissing, "2", 2) + grid + kPageEnd);
}

TEST_F(ReportsTest, CountsOutsideTheSets) {
  // A count below zero is like none held, and one above the number of sets is held in every set:
  // -4 is missing from both, 9 from neither.
  OpenTestSet(3, "2", {0, -4, 9, 1});
  Print(PrintInventory);
  EXPECT_EQ(ReadBytes("out.prn"), Header(kInventory, "2", 1) + Entries({2, 3}) + kPageEnd +
                                      Header(kInventory, "2", 2) + Entries({2}) + kPageEnd);
  // The printer appends, so the inventory must go before the next report can be compared alone.
  std::filesystem::remove("out.prn");
  Print(PrintMissing);
  EXPECT_EQ(ReadBytes("out.prn"), Header(kMissing, "2", 1) + Entries({1}) + kPageEnd + Header(kMissing, "2", 2) +
                                      Entries({1, 3}) + kPageEnd);
}

TEST_F(ReportsTest, NoCardsAndNoSets) {
  OpenTestSet(0, "2");
  Print(PrintInventory);
  EXPECT_EQ(ReadBytes("out.prn"), Header(kInventory, "2", 1) + kPageEnd + Header(kInventory, "2", 2) + kPageEnd);
  std::filesystem::remove("out.prn");

  // A number of sets that is zero, negative or no number at all gives no pages. The background
  // still ends red, as after a missing report that printed.
  for (const std::string sets : {"0", "x", "-3"}) {
    OpenTestSet(5, sets, {0, 1, 1, 1, 1, 1});
    Print(PrintInventory);
    Print(PrintMissing);
    EXPECT_FALSE(std::filesystem::exists("out.prn")) << sets << ": nothing printed, no file made";
    EXPECT_EQ(console::TextAttr() & 0x70, 0x40) << sets;
  }
}

TEST_F(ReportsTest, EscPrintsNothing) {
  OpenTestSet(5, "2", {0, 1, 1, 1, 1, 1});
  // Neither report leaves this background behind, so a colour set by mistake would show.
  console::SetBackground(5);
  Print(PrintInventory, Plain(27));
  Print(PrintMissing, Plain(27));
  EXPECT_FALSE(std::filesystem::exists("out.prn"));
  EXPECT_EQ(console::TextAttr() & 0x70, 0x50) << "Esc changes no console colour";
  EXPECT_EQ(WindowDepth, 0);
}

TEST_F(ReportsTest, AnExtendedKeyStartsTheReportAndLeavesItsScanCode) {
  OpenTestSet(2, "1", {0, 1, 1});
  // The report reads once, which takes only the first half of an extended key; the scan code 59
  // waits for the next ReadKey.
  Print(PrintInventory, keyboard::Extended(59));
  EXPECT_TRUE(std::filesystem::exists("out.prn"));
  ASSERT_TRUE(keyboard::KeyPressed());
  EXPECT_EQ(keyboard::ReadKey(), 59);
}

TEST_F(ReportsTest, ALongFullNameCutsLineFour) {
  // The words before the name take 11 characters of the 255. A name of 243 leaves room for just
  // the blank after it, 244 fills the line exactly, and 300 is cut itself.
  for (int length : {243, 244, 300}) {
    const std::string name(static_cast<std::size_t>(length), 'n');
    OpenTestSet(1, "1", {0, 0});
    WriteBytes("CARDS.INF", name + "\r\n1\r\n");
    // The info file was replaced after OpenTestSet, so the set must be loaded for the long name to
    // count.
    LoadSet();
    Print(PrintMissing);
    const std::string printed = ReadBytes("out.prn");
    const std::string line4 = ("Set Name:  " + name.substr(0, 255) + " (CARDS.SET)").substr(0, 255);
    EXPECT_NE(printed.find("\r\n" + line4 + "\r\n"), std::string::npos) << length;
    std::filesystem::remove("out.prn");
  }
}

TEST_F(ReportsTest, ReportsAreAppendedNeverOverwritten) {
  WriteBytes("out.prn", "earlier report\f");
  OpenTestSet(1, "1", {0, 1});
  Print(PrintInventory);
  EXPECT_EQ(ReadBytes("out.prn"), "earlier report\f" + Header(kInventory, "1", 1) + Entries({1}) + kPageEnd);
}

TEST_F(ReportsTest, PrintingIntoAPipe) {
  OpenTestSet(1, "1", {0, 1});
  printer::Open("|cat > piped.prn");
  TypeKey(Plain(13));
  PrintInventory();
  printer::Close();
  // The file is read at once, so Close must not return before the command has finished writing.
  EXPECT_EQ(ReadBytes("piped.prn"), Header(kInventory, "1", 1) + Entries({1}) + kPageEnd);
}

// Set and info files must be regular files; the printer need not be: a
// FIFO that a spooler reads is as good a destination as a file.
TEST_F(ReportsTest, PrintingIntoAFifo) {
  OpenTestSet(1, "1", {0, 1});
  ASSERT_EQ(mkfifo("lpt1.fifo", 0666), 0);
  // The reading end comes first and without blocking: such an open succeeds with no writer, while
  // a writer's ordinary open would wait for a reader.
  const int spooler = open("lpt1.fifo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(spooler, 0);
  printer::Open("lpt1.fifo");
  TypeKey(Plain(13));
  PrintInventory();
  printer::Close();
  std::string printed(4096, '\0');
  // One read is enough, since the single page is far smaller than the buffer and stays in the FIFO
  // after the printer closes its end.
  const ssize_t n = read(spooler, printed.data(), printed.size());
  close(spooler);
  ASSERT_GT(n, 0);
  printed.resize(static_cast<std::size_t>(n));
  EXPECT_EQ(printed, Header(kInventory, "1", 1) + Entries({1}) + kPageEnd);
}

TEST_F(ReportsTest, APrinterThatFailsEndsTheProgram) {
  struct Case {
    std::string destination;
    int code;
    std::string reason;  // the system's words, for the line on stderr
  };
  // Only a full device gives 101; a path that cannot be opened and a command that stops reading
  // both give 160.
  const Case cases[] = {{"/dev/full", 101, "No space left on device"},
                        {"no/such/dir/out.prn", 160, "No such file or directory"},
                        {".", 160, "Is a directory"},
                        {"|exit 0", 160, "the printer command stopped reading"}};
  // Three full pages, more than a pipe holds (64 KiB): the spooler that reads
  // nothing is then certain to have gone before the last byte is written.
  for (const Case& c : cases) {
    // Each of the 2000 cards is in all three sets: 3 * 2000 * 17 = 102000 bytes of entries alone.
    OpenTestSet(2000, "3", std::vector<int16_t>(2001, 3));
    // This stands outside the try block, so even a bad path must not fail here but only once
    // something is printed or closed.
    printer::Open(c.destination);
    TypeKey(Plain(13));
    try {
      PrintInventory();
      printer::Close();
      FAIL() << c.destination << " did not fail";
    } catch (const program::ProgramEnd& end) {
      EXPECT_EQ(end.code, c.code) << c.destination;
      EXPECT_EQ(end.message, "Runtime error " + std::to_string(c.code) + " at print to " + c.destination);
      EXPECT_EQ(end.reason, c.reason) << c.destination;
    }
    printer::Open("out.prn");
  }
}

struct SpoolerFailure {
  const char* name;
  std::string destination;
};

void PrintTo(const SpoolerFailure& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from GoogleTest's Test class, so only the parameter interface is
// added.
class FailingSpooler : public ReportsTest, public ::testing::WithParamInterface<SpoolerFailure> {};

// A spooler that fails is the report's own failure: it ends the program
// while the report's window is open, and the way out does not report it again.
TEST_P(FailingSpooler, FailsTheReportOnceWithItsWindowOpen) {
  OpenTestSet(2000, "3", std::vector<int16_t>(2001, 3));
  printer::Open(GetParam().destination);
  TypeKey(Plain(13));
  try {
    // No Close follows inside the try block: the report itself has to notice the failure, even
    // when the command reads everything and only its exit status tells.
    PrintInventory();
    FAIL() << "the report ended as if printed";
  } catch (const program::ProgramEnd& end) {
    EXPECT_EQ(end.code, 160);
  }
  EXPECT_EQ(WindowDepth, 1) << "the report's window is not on the screen";
  printer::Shutdown(true);
  int lines = 0;
  // Each row that holds the message adds 1, so the sum is the number of rows showing it.
  for (int row = 1; row <= 25; ++row) lines += RowText(row).find("Runtime error") != std::string::npos;
  EXPECT_EQ(lines, 1) << ScreenDump();
}

INSTANTIATE_TEST_SUITE_P(
    Printer, FailingSpooler,
    ::testing::Values(SpoolerFailure{"ExitsWith1AtOnce", "|exit 1"},
                      SpoolerFailure{"ReadsAllThenExitsWith1", "|cat > /dev/null; exit 1"},
                      SpoolerFailure{"FailsInTheMiddle", "|cat > /dev/full"}),
    [](const ::testing::TestParamInfo<SpoolerFailure>& param) { return std::string(param.param.name); });

}  // namespace
