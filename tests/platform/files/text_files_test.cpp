// SPDX-License-Identifier: MIT
#include "platform/files/text_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine.h"
#include "scratch_dir.h"
#include "within_time.h"

namespace {

using dosfile::TextFile;

class TextFiles : public testing::Test {
 protected:
  void SetUp() override { StartMachine(); }
  void TearDown() override {
    if (dosfile::IsOpen(file)) dosfile::Close(file);
  }
  // The lines that successive reads of at most maxLength characters give.
  std::vector<std::string> ReadLines(const std::string& bytes, std::size_t count, std::size_t maxLength = 255) {
    dir.Put("set.inf", bytes);
    dosfile::OpenRead(file, dir / "set.inf");
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) lines.push_back(dosfile::ReadLine(file, maxLength));
    dosfile::Close(file);
    return lines;
  }
  ScratchDir dir;
  TextFile file;
};

using Lines = std::vector<std::string>;

TEST_F(TextFiles, EveryLineEndReadsAlike) {
  EXPECT_EQ(ReadLines("Topps 1989\r\n3\r\n", 2), (Lines{"Topps 1989", "3"}));
  EXPECT_EQ(ReadLines("Topps 1989\n3\n", 2), (Lines{"Topps 1989", "3"}));
  EXPECT_EQ(ReadLines("Topps 1989\r3\r", 2), (Lines{"Topps 1989", "3"}));
  EXPECT_EQ(ReadLines("a\n\r\nb\r\n\nc", 5), (Lines{"a", "", "b", "", "c"}));
  // LF CR is two line ends, not one.
  EXPECT_EQ(ReadLines("a\n\rb", 3), (Lines{"a", "", "b"}));
}

TEST_F(TextFiles, PastTheLastLineEveryReadIsEmpty) {
  EXPECT_EQ(ReadLines("Fleer 1990\r\n", 3), (Lines{"Fleer 1990", "", ""}));
  EXPECT_EQ(ReadLines("no line end", 2), (Lines{"no line end", ""}));
  EXPECT_EQ(ReadLines("", 1), (Lines{""}));
}

TEST_F(TextFiles, ALongLineIsCutAndItsRestSkipped) {
  const std::string longLine = std::string(255, 'a') + std::string(45, 'b');
  EXPECT_EQ(ReadLines(longLine + "\r\n100\r\n", 2), (Lines{std::string(255, 'a'), "100"}));
  dir.Put("set.inf", "Name\r\n100\r\nnext\r\n");
  dosfile::OpenRead(file, dir / "set.inf");
  EXPECT_EQ(dosfile::ReadLine(file, 255), "Name");
  EXPECT_EQ(dosfile::ReadLine(file, 2), "10");
  EXPECT_EQ(dosfile::ReadLine(file, 255), "next");
}

TEST_F(TextFiles, LinesReadAcrossTheReadAheadBuffer) {
  // Lines longer than any buffer, and a CR LF whose halves arrive apart.
  const std::string first(5000, 'x');
  const std::string second(3189 + 4096, 'y');
  const std::string bytes = first + "\r\n" + second + "\r\nlast";
  ASSERT_EQ((first.size() + 2 + second.size()) % 4096, 4095u) << "the CR is not a chunk's last byte";
  EXPECT_EQ(ReadLines(bytes, 4, 9000), (Lines{first, second, "last", ""}));
}

// A line's rest is skipped up to kMaxLineSkip bytes; a longer one ends there
// and the next read goes on from the byte after. The kept characters are a,
// the skipped ones b, and what lies beyond the bound c.
TEST_F(TextFiles, TheRestOfALineIsSkippedUpToTheBound) {
  const std::string bs(dosfile::kMaxLineSkip, 'b');
  struct Case {
    const char* what;
    std::size_t maxLength;
    std::string bytes;
    Lines lines;
  };
  const std::string as(10, 'a');
  const std::string wideAs(4095, 'a');
  const Case cases[] = {
      {"CR LF right after the bound", 10, as + bs + "\r\nnext\r\n", {as, "next", ""}},
      {"LF right after the bound", 10, as + bs + "\nnext", {as, "next", ""}},
      {"CR right after the bound", 10, as + bs + "\rnext", {as, "next", ""}},
      {"CR LF split between two reads", 4095, wideAs + bs + "\r\nnext", {wideAs, "next", ""}},
      {"three bytes beyond the bound", 10, as + bs + "ccc\r\nnext", {as, "ccc", "next"}},
      {"beyond the bound at the end of the file", 10, as + bs + "c", {as, "c", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadLines(c.bytes, c.lines.size(), c.maxLength), c.lines) << c.what;
  }
}

// A megabyte without a line end costs each read at most its limit, the skip
// bound and one read-ahead chunk; the line after it is still found.
TEST_F(TextFiles, AMegabyteWithoutALineEndIsReadInBoundedPieces) {
  const std::size_t runLength = 1 << 20;
  const std::size_t maxLength = 10;
  dir.Put("set.inf", std::string(runLength, 'x') + "\r\nnext\r\n");
  dosfile::OpenRead(file, dir / "set.inf");
  EXPECT_EQ(dosfile::ReadLine(file, maxLength), std::string(maxLength, 'x'));
  EXPECT_LE(lseek(file.fd, 0, SEEK_CUR), static_cast<off_t>(maxLength + dosfile::kMaxLineSkip + 4096));
  const std::size_t piece = maxLength + dosfile::kMaxLineSkip;
  const std::size_t pieces = (runLength + piece - 1) / piece;
  for (std::size_t i = 1; i < pieces; ++i) ASSERT_EQ(dosfile::ReadLine(file, maxLength), std::string(maxLength, 'x')) << i;
  EXPECT_EQ(dosfile::ReadLine(file, maxLength), "next");
  EXPECT_EQ(dosfile::ReadLine(file, maxLength), "");
}

// Even a source that never ends (a device, which OpenRead itself refuses)
// gives a read back.
TEST_F(TextFiles, AReadOfAnEndlessSourceComesBack) {
  file.fd = open("/dev/zero", O_RDONLY | O_CLOEXEC);
  file.name = "/dev/zero";
  ASSERT_GE(file.fd, 0);
  const EndInChild end = RunInChildWithin(2000, [&] {
    for (int i = 0; i < 3; ++i) {
      if (dosfile::ReadLine(file, 255) != std::string(255, '\0')) program::RunError(99, "wrong line");
    }
  });
  EXPECT_TRUE(end.ended) << "still reading after 2 s";
  EXPECT_EQ(end.code, -1) << end.message;
}

TEST_F(TextFiles, CharacterBytesPassUnchanged) {
  const std::string cp437 = "\x80\xE1\xB3 \x01\x7F\xFF";
  EXPECT_EQ(ReadLines(cp437 + "\r\n", 1), (Lines{cp437}));
}

TEST_F(TextFiles, WrittenLinesEndInCrLf) {
  dosfile::CreateText(file, dir / "cards.txt");
  dosfile::WriteLine(file, "Card list");
  dosfile::WriteText(file, "1 ");
  dosfile::WriteText(file, "2");
  dosfile::WriteLine(file, "");
  dosfile::WriteLine(file, "\xDB");
  // Visible to another reader at once.
  EXPECT_EQ(dir.Get("cards.txt"), "Card list\r\n1 2\r\n\xDB\r\n");
  dosfile::Close(file);
  EXPECT_FALSE(dosfile::IsOpen(file));
  EXPECT_EQ(dir.Get("cards.txt"), "Card list\r\n1 2\r\n\xDB\r\n");
}

TEST_F(TextFiles, CreateReplacesAnExistingFile) {
  dir.Put("cards.inf", "old name\r\nold count\r\n");
  dosfile::CreateText(file, dir / "cards.inf");
  dosfile::WriteLine(file, "new");
  dosfile::Close(file);
  EXPECT_EQ(dir.Get("cards.inf"), "new\r\n");
}

TEST_F(TextFiles, TheWrongDirectionIsRunTimeError104Or105) {
  dosfile::CreateText(file, dir / "out.txt");
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::ReadLine(file, 255); }), 104);
  dosfile::Close(file);
  dosfile::OpenRead(file, dir / "out.txt");
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::WriteLine(file, "x"); }), 105);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::WriteText(file, "x"); }), 105);
}

TEST_F(TextFiles, OperationsOnAFileThatIsNotOpenAreRunTimeError103) {
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::ReadLine(file, 255); }), 103);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::WriteLine(file, "x"); }), 103);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::WriteText(file, "x"); }), 103);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Close(file); }), 103);
  dosfile::CreateText(file, dir / "out.txt");
  dosfile::Close(file);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::WriteLine(file, "x"); }), 103) << "after Close";
}

TEST_F(TextFiles, OpenFailuresGiveTheirDosCodes) {
  std::filesystem::create_directory(dir / "sub");
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::OpenRead(file, dir / "CARDS.INF"); }), 2);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::OpenRead(file, dir / "nodir/CARDS.INF"); }), 3);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::CreateText(file, dir / "nodir/CARDS.TXT"); }), 3);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::OpenRead(file, dir / "sub"); }), 5);
  EXPECT_FALSE(dosfile::IsOpen(file));
  try {
    dosfile::OpenRead(file, dir / "CARDS.INF");
  } catch (const program::ProgramEnd& end) {
    EXPECT_EQ(end.message, "Runtime error 2 at open " + dir / "CARDS.INF");
  }
}

// Opened as given or not at all: absent (also in another case) is no
// failure, anything else there that is no file fails as an open does, and a
// FIFO does not hold it up.
TEST_F(TextFiles, OpenReadIfThereTakesOnlyTheNameAsGiven) {
  dir.Put("CARDS.INF", "Topps\r\n");
  dir.Put("other.inf", "x\r\n");
  std::filesystem::create_directory(dir / "SUB.INF");
  ASSERT_EQ(mkfifo((dir / "PIPE.INF").c_str(), 0600), 0);
  const struct {
    const char* name;
    int outcome;  // 1 opened, 0 not there, else the run-time error
  } kCases[] = {{"CARDS.INF", 1}, {"NONE.INF", 0}, {"OTHER.INF", 0}, {"SUB.INF", 5}, {"PIPE.INF", 5}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "PIPE.INF") {
      const EndInChild end = RunInChildWithin(10000, [&] { dosfile::OpenReadIfThere(file, dir / c.name); });
      EXPECT_TRUE(end.ended) << "held up by the FIFO";
      EXPECT_EQ(end.code, c.outcome) << end.message;
      continue;
    }
    int outcome = -1;
    const int code = RunTimeErrorOf([&] { outcome = dosfile::OpenReadIfThere(file, dir / c.name) ? 1 : 0; });
    EXPECT_EQ(c.outcome > 1 ? code : outcome, c.outcome);
    EXPECT_EQ(dosfile::IsOpen(file), c.outcome == 1);
    if (c.outcome == 1) {
      EXPECT_EQ(dosfile::ReadLine(file, 255), "Topps");
    }
    if (dosfile::IsOpen(file)) dosfile::Close(file);
  }
}

}  // namespace

