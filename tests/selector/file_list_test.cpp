// SPDX-License-Identifier: MIT
#include "selector/file_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "machine.h"
#include "platform/files/dirsearch.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Checks the selector's shared list of file names: scanning a directory fills it, sorting puts it
// in unsigned byte order, and a separate call returns all matches without the list's limit of 255.
// Names stand from index 1, so reading and filling the list here both start there and go by
// FileCount. A scan leaves the names in the directory's order, so tests with several files sort
// before comparing, unless that order is the point. The fixture restarts the machine before each
// of its tests, which empties the list and the directory prefix.
std::vector<std::string> Listed() { return {FileList.begin() + 1, FileList.begin() + 1 + FileCount}; }

// Replaces the list without a scan. Entries past the new count keep what they held, and the copy
// does not check that the names fit.
void Fill(const std::vector<std::string>& names) {
  FileCount = static_cast<int16_t>(names.size());
  std::copy(names.begin(), names.end(), FileList.begin() + 1);
}

class FileListTest : public ::testing::Test {
 protected:
  void SetUp() override { StartMachine(); }
  TempDir dir_;
};

TEST_F(FileListTest, SplitDirectory) {
  struct Case {
    std::string templ;
    std::string prefix;
  };
  // The prefix runs through the last slash, backslash or colon, whichever comes latest, and is cut
  // to 64 characters: 70 letters and a slash lose six letters and the slash.
  const Case cases[] = {
      {"C:\\SETS\\*.SET", "C:\\SETS\\"},
      {"A:*.SET", "A:"},
      {"\\*.SET", "\\"},
      {"*.set", ""},
      {"", ""},
      {"sets/old/*.set", "sets/old/"},
      {"/home/me/cards/*.set", "/home/me/cards/"},
      {"a/b\\c:d*.set", "a/b\\c:"},
      {"\\", "\\"},
      {std::string(70, 'd') + "/*.set", std::string(64, 'd')},
  };
  for (const Case& c : cases) {
    SplitDirectory(c.templ);
    EXPECT_EQ(DirPrefix, c.prefix) << c.templ;
  }
}

TEST_F(FileListTest, ScanListsTheMatchingFilesInTheirSortedOrder) {
  for (const char* name : {"B.SET", "A.SET", "AB.SET", "notes.txt"}) WriteBytes(name, "");
  // A directory whose name matches is not listed, so three names remain.
  fs::create_directory("DIR.SET");
  ScanFiles("*.set", 47);
  EXPECT_EQ(FileCount, 3);
  // 18 is the DOS code for no more files: the search ran to its end, whether or not it found
  // something.
  EXPECT_EQ(dirsearch::DosError, 18);
  SortFileList();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A.SET", "AB.SET", "B.SET"}));
}

TEST_F(FileListTest, ScanThatFindsNothingSaysWhy) {
  WriteBytes("A.SET", "");
  // A name left from before shows that a scan starts the count afresh instead of adding to it.
  Fill({"STALE.SET"});
  ScanFiles("*.inf", 47);
  EXPECT_EQ(FileCount, 0);
  EXPECT_EQ(dirsearch::DosError, 18);
  ScanFiles("nosuch\\*.set", 47);
  EXPECT_EQ(FileCount, 0);
  // 3 is the DOS code for a path not found, which tells a missing directory from one without
  // matches.
  EXPECT_EQ(dirsearch::DosError, 3);
}

TEST_F(FileListTest, ScanOfASubdirectoryGivesBareNames) {
  fs::create_directory("sets");
  WriteBytes("sets/ONE.SET", "");
  // The backslash works as a separator here, though the directory was made with the system's own
  // calls.
  ScanFiles("sets\\*.SET", 47);
  EXPECT_EQ(Listed(), std::vector<std::string>{"ONE.SET"});
}

TEST_F(FileListTest, LongLinuxNamesAreKeptWhole) {
  const std::string name = "the complete 1989 baseball series, with every update card" + std::string(100, '!') + ".set";
  WriteBytes(name, "");
  ScanFiles("*.set", 47);
  EXPECT_EQ(Listed(), std::vector<std::string>{name});
}

// More names than the list holds: it keeps the 255 first in byte order,
// whatever order they were created in (and so the directory gives them in).
// The names mix cases, digits that sort as text (F10 before F2) and bytes
// above 7Fh.
TEST_F(FileListTest, AFullListHoldsTheFirstNamesInByteOrder) {
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    const char* stems[] = {"F", "f", "\xC3\x9C", "Topps "};
    // Every third name ends in capitals; the mask takes both spellings.
    names.push_back(stems[i % 4] + std::to_string(i) + (i % 3 == 0 ? ".SET" : ".set"));
  }
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  // std::string compares bytes as unsigned, so the names that begin with C3h come last and are
  // among the 45 dropped.
  const std::vector<std::string> first255(sorted.begin(), sorted.begin() + kMaxFiles);

  struct Case {
    const char* order;
    unsigned seed;  // 0: in byte order; 1: reversed; else shuffled with this seed
  };
  for (const Case& c : {Case{"in byte order", 0}, Case{"reversed", 1}, Case{"shuffled", 7}, Case{"shuffled", 1989},
                        Case{"shuffled", 31337}}) {
    SCOPED_TRACE(std::string(c.order) + " " + std::to_string(c.seed));
    dir_.Empty();
    std::vector<std::string> creation = sorted;
    if (c.seed == 1) std::reverse(creation.begin(), creation.end());
    if (c.seed > 1) std::shuffle(creation.begin(), creation.end(), std::mt19937(c.seed));
    for (const std::string& name : creation) WriteBytes(name, "");
    std::vector<std::string> directoryOrder;
    // Asked of the file system itself, since a directory need not give names in the order they
    // were created.
    for (const auto& entry : fs::directory_iterator(".")) directoryOrder.push_back(entry.path().filename().string());

    ScanFiles("*.set", 47);
    ASSERT_EQ(FileCount, kMaxFiles);
    EXPECT_EQ(dirsearch::DosError, 18);
    EXPECT_TRUE(FileList[0].empty());
    // Until sorted, the names kept stand in the directory's order.
    std::vector<std::string> keptInDirectoryOrder;
    for (const std::string& name : directoryOrder) {
      // The binary search relies on first255 being sorted.
      if (std::binary_search(first255.begin(), first255.end(), name)) keptInDirectoryOrder.push_back(name);
    }
    // A full list drops the greatest names and closes up, without reordering those it keeps.
    EXPECT_EQ(Listed(), keptInDirectoryOrder);
    SortFileList();
    EXPECT_EQ(Listed(), first255);
  }
}

TEST_F(FileListTest, OnlyNamesBeyondThe255thAreLeftOut) {
  for (int count : {254, 255, 256, 257}) {
    dir_.Empty();
    std::vector<std::string> names;
    // Counting down creates the names to be left out first: of 257 files, S256 and S255 come
    // before those that must stay.
    for (int i = count - 1; i >= 0; --i) {
      // Padding to three digits makes byte order agree with number order.
      names.push_back("S" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i) + ".SET");
      WriteBytes(names.back(), "");
    }
    std::sort(names.begin(), names.end());
    names.resize(std::min(count, kMaxFiles));
    ScanFiles("*.set", 47);
    SortFileList();
    EXPECT_EQ(Listed(), names) << count << " files";
  }
}

TEST_F(FileListTest, SortIsOrdinal) {
  struct Case {
    std::vector<std::string> in;
    std::vector<std::string> out;
  };
  // A.SET comes before A1.SET because the dot is 2Eh and the digit 31h; capitals come before small
  // letters, and a name comes before a longer one that begins with it.
  const Case cases[] = {
      {{"B.SET", "A.SET", "AB.SET"}, {"A.SET", "AB.SET", "B.SET"}},
      {{"A1.SET", "A.SET"}, {"A.SET", "A1.SET"}},
      {{"a.set", "Z.SET"}, {"Z.SET", "a.set"}},
      {{"AB", "A"}, {"A", "AB"}},
      {{"\xC9.set", "z.set", "\x01.set"}, {"\x01.set", "z.set", "\xC9.set"}},  // bytes unsigned
      {{"ONLY.SET"}, {"ONLY.SET"}},
      {{}, {}},
      {{"X.SET", "X.SET", "A.SET"}, {"A.SET", "X.SET", "X.SET"}},
  };
  for (const Case& c : cases) {
    Fill(c.in);
    SortFileList();
    EXPECT_EQ(Listed(), c.out);
  }
}

TEST_F(FileListTest, SortAgreesWithStdSortOnRandomLists) {
  std::mt19937 random(1989);
  // Length 0 is allowed, so empty names are sorted too.
  std::uniform_int_distribution<int> length(0, 14);
  // A narrow alphabet, so that equal names and common beginnings are frequent.
  const std::string alphabet = "AB.a\x01\xC9";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int size : {2, 3, 4, 5, 13, 14, 40, 41, 121, 122, 200, 254, 255}) {
    for (int round = 0; round < 3; ++round) {
      std::vector<std::string> names(size);
      for (std::string& name : names) {
        for (int n = length(random); n > 0; --n) name += alphabet[pick(random)];
      }
      Fill(names);
      SortFileList();
      // Fill copied the names, so they can now be sorted in place as the expected result.
      std::sort(names.begin(), names.end());
      EXPECT_EQ(Listed(), names) << "size " << size;
    }
  }
}

TEST_F(FileListTest, StartMachineEmptiesTheList) {
  Fill({"A.SET", "B.SET"});
  DirPrefix = "SETS\\";
  StartMachine();
  EXPECT_EQ(FileCount, 0);
  EXPECT_TRUE(DirPrefix.empty());
  // The entry itself is cleared, not just the count.
  EXPECT_TRUE(FileList[1].empty());
}

}  // namespace

namespace {

// The directory's sets for the status, past the 255 the screens list, in
// the order the selector sorts them.
TEST(AllFileNames, EveryMatchInTheListsOrder) {
  // This test has no fixture to restart the machine, so the list may still hold an earlier test's
  // names; the scan must not depend on it.
  TempDir dir;
  std::vector<std::string> expected;
  for (int i = 299; i >= 0; --i) {
    const std::string name = "S" + std::to_string(i) + ".SET";
    WriteBytes(name, "");
    expected.push_back(name);
  }
  WriteBytes("a.set", "");
  WriteBytes("OTHER.INF", "");
  expected.push_back("a.set");
  // The numbers are not padded here, so they sort as text, S10.SET before S2.SET, and a.set goes
  // last.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(AllFileNames("*.set", 47), expected);

  // The screens' list holds the first 255 of the same order.
  ScanFiles("*.set", 47);
  SortFileList();
  ASSERT_EQ(FileCount, kMaxFiles);
  // The list counts from 1 and the vector from 0.
  for (int i = 1; i <= FileCount; ++i) EXPECT_EQ(FileList[i], expected[static_cast<std::size_t>(i - 1)]);
}

}  // namespace
