// SPDX-License-Identifier: MIT
#include "platform/files/dirsearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "machine.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using dirsearch::DosError;

// Runs DOS-style wildcard searches over real Linux directories and checks names, attribute bits
// and the DosError each call leaves. Search drives FindFirst and FindNext until DosError is no
// longer 0 and sorts what it collected; Names drops the attributes for tests that don't look at
// them. The tests create files by relative names, so they depend on the fixture's temporary
// directory being the working directory. DosError is shared state that the next search call
// overwrites, so it has to be read straight after the call it belongs to.
struct Found {
  std::vector<std::pair<std::string, uint8_t>> entries;  // sorted by name
  // 18 when the search ran out of matches, including when there were none; 3 when part of the path
  // is no directory.
  int endError;                                          // DosError that ended the search
};

Found Search(const std::string& path, uint8_t mask) {
  dirsearch::SearchRec rec;
  Found found;
  dirsearch::FindFirst(path, mask, rec);
  // A FindFirst that fails skips the loop, so the result has no entries and keeps that call's
  // error.
  while (DosError == 0) {
    found.entries.emplace_back(rec.Name, rec.Attr);
    dirsearch::FindNext(rec);
  }
  found.endError = DosError;
  // Directory order is arbitrary, so results are put in byte order: "CARDS.SET" comes before
  // "old.set", and expected lists have to be written that way.
  std::sort(found.entries.begin(), found.entries.end());
  return found;
}

std::vector<std::string> Names(const Found& found) {
  std::vector<std::string> names;
  for (const auto& [name, attr] : found.entries) names.push_back(name);
  return names;
}

// gtest builds a new fixture for each test, so each test gets a dir_ of its own, constructed
// before SetUp runs.
class DirSearchTest : public ::testing::Test {
 protected:
  void SetUp() override { StartMachine(); }
  TempDir dir_;
};

TEST(WildcardMatch, DosWildcardsOverWholeNames) {
  struct Case {
    const char* pattern;
    std::string name;
    bool match;
  };
  // A matcher that keeps its first choice fails some of these: for "*ab" on "aab" the star must
  // first try the empty run, see "aa" instead of "ab", then take one byte more. Literals such as
  // "\x01" "ctl.set" are split because a hex escape swallows every hex digit after it, and "c" is
  // one.
  const Case cases[] = {
      // Case does not matter for ASCII letters, in the pattern or the name.
      {"*.set", "CARDS.SET", true},
      {"*.set", "old.set", true},
      {"*.SET", "Old.Set", true},
      {"CARDS.SET", "cards.set", true},
      {"\xE9.set", "\xC9.set", false},  // bytes above 7Fh are not folded
      // The whole name must match.
      {"*.set", "CARDS.SETX", false},
      {"*.set", "CARDS.SE", false},
      {"*.set", "set", false},
      {"CARDS.SET", "CARDS.SET.bak", false},
      {"CARDS", "XCARDS", false},
      // "*" is any run, none included; "?" exactly one byte.
      {"*", "anything.at.all", true},
      {"*.set", ".set", true},
      {"?.SET", "A.SET", true},
      {"?.SET", "AB.SET", false},
      {"?.SET", ".SET", false},
      {"A?C", "abc", true},
      {"A?C", "ac", false},
      {"A*B*C", "AxxBxxC", true},
      {"A*B*C", "AxxCxxB", false},
      {"*a*a*a*", "bababab", true},
      {"*a*a*a*", "baab", false},
      {"*ab", "aab", true},
      {"**.set", "x.set", true},
      // A name without a dot has an empty extension.
      {"*.*", "README", true},
      {"*.*", "a.b.c", true},
      {"*.*", ".profile", true},
      {"CARDS.*", "CARDS", true},
      {"CARDS.*", "CARDSX", false},
      {"*.", "README", true},
      {"*.", "notes.txt", false},
      {"?.*", "AB", false},
      // Linux names: long, with spaces, with bytes that are not printable.
      {"*.set", "my cards.set", true},
      {"*.set", "a very long name for the 1989 baseball cards.set", true},
      {"my?cards.set", "my cards.set", true},
      {"*.set", "tab\there.set", true},
      {"?ctl.set", "\x01" "ctl.set", true},
      {"?.set", "\x7F.set", true},
      {"?.set", "\xFF.set", true},
      {"??.set", "\xC3\xA9.set", true},  // é in UTF-8 is two bytes
      {"?.set", "\xC3\xA9.set", false},
      {"", "x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dirsearch::WildcardMatch(c.pattern, c.name), c.match)
        << "pattern \"" << c.pattern << "\" name \"" << c.name << "\"";
  }
}

// 47 is 2Fh, the six low attribute bits without 10h, the directory bit, so dir.set is left out
// although its name matches.
TEST_F(DirSearchTest, MaskOf47ListsFilesButNotDirectories) {
  WriteBytes("CARDS.SET", "");
  WriteBytes("old.set", "");
  WriteBytes("notes.txt", "");
  fs::create_directory("dir.set");
  const Found found = Search("*.set", 47);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"CARDS.SET", "old.set"}));
  EXPECT_EQ(found.endError, 18);
}

TEST_F(DirSearchTest, AttributesAndTheMask) {
  WriteBytes("plain.set", "");
  WriteBytes("locked.set", "");
  // No write permission is left for anyone, which the search reports as attribute 01h.
  fs::permissions("locked.set", fs::perms::owner_read | fs::perms::group_read);
  WriteBytes(".hidden.set", "");
  fs::create_directory("dir.set");
  // Both hidden and a directory, so it needs both mask bits: 02h alone or 10h alone does not list
  // it, 12h does.
  fs::create_directory(".hiddendir.set");

  struct Case {
    uint8_t mask;
    std::vector<std::pair<std::string, uint8_t>> entries;
  };
  // The hidden and directory bits in the mask add entries to the ordinary files, while read-only
  // files come back even with mask 0. Within each row the entries are in the order Search sorts
  // them.
  const Case cases[] = {
      {0x00, {{"locked.set", 0x01}, {"plain.set", 0x00}}},
      {0x21, {{"locked.set", 0x01}, {"plain.set", 0x00}}},
      {0x02, {{".hidden.set", 0x02}, {"locked.set", 0x01}, {"plain.set", 0x00}}},
      {0x10, {{"dir.set", 0x10}, {"locked.set", 0x01}, {"plain.set", 0x00}}},
      {0x12,
       {{".hidden.set", 0x02},
        {".hiddendir.set", 0x12},
        {"dir.set", 0x10},
        {"locked.set", 0x01},
        {"plain.set", 0x00}}},
      {0x08, {}},  // the volume label alone: Linux has none
  };
  for (const Case& c : cases) {
    const Found found = Search("*.set", c.mask);
    EXPECT_EQ(found.entries, c.entries) << "mask " << int(c.mask);
    EXPECT_EQ(found.endError, 18) << "mask " << int(c.mask);
  }
}

TEST_F(DirSearchTest, DotEntriesOnlyAsDirectoriesAndNotInTheRoot) {
  WriteBytes("a", "");
  EXPECT_EQ(Names(Search("*", 47)), (std::vector<std::string>{"a"}));
  // The mask lacks 02h, yet "." and ".." are found: their leading dot does not make them hidden,
  // as it does .hidden.set.
  EXPECT_EQ(Names(Search("*", 0x10)), (std::vector<std::string>{".", "..", "a"}));
  for (const char* root : {"/*", "\\*"}) {
    // 3Fh asks for every kind of entry, so a dot entry missing here is not merely filtered out by
    // the mask.
    const Found found = Search(root, 0x3F);
    // Without this check an empty result would pass the loop below without testing a single name.
    EXPECT_FALSE(found.entries.empty()) << root;
    for (const auto& [name, attr] : found.entries) {
      EXPECT_NE(name, ".") << root;
      EXPECT_NE(name, "..") << root;
    }
  }
}

TEST_F(DirSearchTest, DosErrorAfterEachCall) {
  WriteBytes("ONE.SET", "");
  dirsearch::SearchRec rec;
  dirsearch::FindFirst("*.set", 47, rec);
  EXPECT_EQ(DosError, 0);
  EXPECT_EQ(rec.Name, "ONE.SET");
  dirsearch::FindNext(rec);
  EXPECT_EQ(DosError, 18);
  // Searching on past the end is allowed and gives 18 again.
  dirsearch::FindNext(rec);
  EXPECT_EQ(DosError, 18);

  // The record of the finished search is used again; FindFirst starts afresh. No match at the very
  // first call is 18 too, not 2 for a missing file.
  dirsearch::FindFirst("*.inf", 47, rec);
  EXPECT_EQ(DosError, 18);

  fs::create_directory("empty");
  struct Case {
    const char* path;
    int error;
  };
  // The directory decides the code: if it exists but nothing matches the result is 18, and if some
  // part of the path is missing or is not a directory it is 3.
  const Case cases[] = {
      {"empty/*.set", 18},
      {"nosuch/*.set", 3},
      {"nosuch\\*.set", 3},
      {"empty/nosuch/*.set", 3},
      {"ONE.SET/*.set", 3},  // a part of the path is a file
      {"empty/", 18},        // no pattern matches nothing
  };
  for (const Case& c : cases) {
    dirsearch::FindFirst(c.path, 47, rec);
    EXPECT_EQ(DosError, c.error) << c.path;
  }
}

TEST_F(DirSearchTest, UnreadableDirectoryIsAccessDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
  fs::create_directory("closed");
  WriteBytes("closed/A.SET", "");
  fs::permissions("closed", fs::perms::none);
  dirsearch::SearchRec rec;
  dirsearch::FindFirst("closed/*.set", 47, rec);
  const int error = DosError;
  // The permissions come back before the check, because an ordinary user could not empty the
  // directory without them.
  fs::permissions("closed", fs::perms::owner_all);
  EXPECT_EQ(error, 5);
}

TEST_F(DirSearchTest, DirectoryPartsOfThePath) {
  fs::create_directories("sets/old");
  WriteBytes("sets/A.SET", "");
  WriteBytes("sets/old/B.SET", "");
  WriteBytes("C.SET", "");
  const std::string absolute = dir_.Path().string() + "/sets/*.set";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"*.set", "C.SET"},
      {"sets/*.set", "A.SET"},
      {"sets\\*.set", "A.SET"},
      {".\\sets\\*.set", "A.SET"},
      {"sets/old\\*.set", "B.SET"},
      {"sets//*.set", "A.SET"},
      {"A:*.set", "C.SET"},        // no drives: the one there is
      {"c:sets\\*.set", "A.SET"},
      {absolute, "A.SET"},
  };
  for (const auto& [path, name] : cases) {
    const Found found = Search(path, 47);
    EXPECT_EQ(Names(found), std::vector<std::string>{name}) << path;
  }
}

TEST_F(DirSearchTest, RootAsBackslash) {
  // "\" and "/" both name the root; the search gives names without their directory.
  const Found slash = Search("/*", 0x3F);
  const Found backslash = Search("\\*", 0x3F);
  EXPECT_EQ(slash.entries, backslash.entries);
  const std::vector<std::string> names = Names(slash);
  // Relies on the machine having a /tmp, and shows that the root was searched and not the working
  // directory.
  EXPECT_NE(std::find(names.begin(), names.end(), "tmp"), names.end());
}

TEST_F(DirSearchTest, LinuxNamesComeBackWhole) {
  // The longest name is 204 bytes, within the 255 Linux allows, and far beyond the 8.3 form of
  // DOS. None may come back shortened, folded or with its control bytes replaced.
  const std::vector<std::string> names = {
      "a very long name for the 1989 baseball cards, series two.set",
      "my cards.set",
      " leading blank.set",
      "tab\there.set",
      "\x01" "ctl.set",
      "\x1B[31mred.set",
      "\xC3\xA9t\xC3\xA9.set",
      "\xFF\xFE.set",
      std::string(200, 'x') + ".set",
  };
  for (const std::string& name : names) WriteBytes(name, "");
  std::vector<std::string> expected = names;
  // std::string compares bytes as unsigned, the same order Search uses, so the name starting with
  // FFh comes last on both sides.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(Search("*.set", 47)), expected);
}

TEST_F(DirSearchTest, KindsOfEntries) {
  WriteBytes("target.dat", "");
  fs::create_directory("target.dir");
  fs::create_symlink("target.dat", "file.lnk");
  fs::create_symlink("target.dir", "dir.lnk");
  fs::create_symlink("nowhere", "dangling.lnk");
  ASSERT_EQ(mkfifo("pipe.lnk", 0600), 0);
  const Found found = Search("*.lnk", 0x3F);
  // Links are judged by what they lead to: dir.lnk has the directory bit and file.lnk is a plain
  // file. The dangling link and the FIFO are left out even with every mask bit set.
  EXPECT_EQ(found.entries, (std::vector<std::pair<std::string, uint8_t>>{{"dir.lnk", 0x10}, {"file.lnk", 0x00}}));
}

TEST_F(DirSearchTest, EntriesInTheDirectorysOwnOrder) {
  // Multiplying by 7919 modulo 1000 gives 0, 919, 838, 757 and so on, without a repeat in 40
  // steps, so the files are not created in name order.
  for (int i = 0; i < 40; ++i) WriteBytes("N" + std::to_string(i * 7919 % 1000) + ".SET", "");
  std::vector<std::string> listed;
  // The iterator leaves out "." and "..", and every file here matches "*.set", so the two lists
  // should be equal without any filtering.
  for (const auto& entry : fs::directory_iterator(".")) listed.push_back(entry.path().filename().string());
  std::vector<std::string> found;
  dirsearch::SearchRec rec;
  // Calls the search directly because Search would sort away the order being tested.
  for (dirsearch::FindFirst("*.set", 47, rec); DosError == 0; dirsearch::FindNext(rec)) found.push_back(rec.Name);
  EXPECT_EQ(found, listed);
}

}  // namespace
