// SPDX-License-Identifier: MIT
#include "platform/files/file_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine.h"
#include "platform/files/record_files.h"
#include "platform/files/text_files.h"
#include "scratch_dir.h"

namespace {

using Names = std::vector<std::string>;

// GoogleTest makes a new fixture object for each test, so files put into `dir` by one test are not
// seen by the next.
class FileNames : public testing::Test {
 protected:
  void SetUp() override { StartMachine(); }
  ScratchDir dir;
};

TEST_F(FileNames, OpeningMatchesTheNameWithoutRegardToCase) {
  // The length is given because the second byte is zero and would end a plain literal. The two
  // bytes are one record, low byte first: 2A 00 is 42.
  dir.Put("cards.set", std::string("\x2A\x00", 2));
  dir.Put("cards.inf", "Topps 1989\r\n3\r\n");
  dosfile::RecordFile set;
  dosfile::OpenExisting(set, dir / "CARDS.SET");
  EXPECT_EQ(dosfile::ReadRecord(set), 42);
  // The read above left the file at record 1, so this write adds bytes 2 and 3 and the file grows
  // from two bytes to four. Finding them under the lower-case name shows that the existing entry
  // was opened for writing as well as for reading.
  dosfile::WriteRecord(set, 7);
  dosfile::Close(set);
  EXPECT_EQ(dir.Get("cards.set"), std::string("\x2A\x00\x07\x00", 4));

  dosfile::TextFile info;
  dosfile::OpenRead(info, dir / "Cards.Inf");
  EXPECT_EQ(dosfile::ReadLine(info, 255), "Topps 1989");
  dosfile::Close(info);
  EXPECT_EQ(dir.Entries(), (Names{"cards.inf", "cards.set"}));
}

TEST_F(FileNames, CreatingReusesTheSpellingOfAnExistingEntry) {
  // The old file is longer than the new one will be, so bytes that survived Create would show.
  // Writing record 1 of an empty file leaves a gap of two zero bytes before the record's own two:
  // four zeros in all, and none of the ten old bytes.
  dir.Put("cards.set", std::string(10, '\x01'));
  dir.Put("cards.inf", "old\r\n");
  dosfile::RecordFile set;
  dosfile::Create(set, dir / "CARDS.SET");
  dosfile::Seek(set, 1);
  dosfile::WriteRecord(set, 0);
  dosfile::Close(set);
  dosfile::TextFile info;
  dosfile::CreateText(info, dir / "CARDS.INF");
  dosfile::WriteLine(info, "new");
  dosfile::Close(info);
  EXPECT_EQ(dir.Entries(), (Names{"cards.inf", "cards.set"}));
  EXPECT_EQ(dir.Get("cards.set"), std::string(4, '\0'));
  EXPECT_EQ(dir.Get("cards.inf"), "new\r\n");
}

TEST_F(FileNames, ANewFileTakesTheNameAsGiven) {
  dosfile::TextFile text;
  dosfile::CreateText(text, dir / "CARDS.TXT");
  dosfile::Close(text);
  EXPECT_EQ(dir.Entries(), (Names{"CARDS.TXT"}));
}

TEST_F(FileNames, AnExactMatchWinsAndOtherwiseTheLowestSpelling) {
  // Three entries that differ only in case need a file system that tells case apart. In byte order
  // capitals come before small letters, so CARDS.SET is lower than Cards.set, and that is lower
  // than cards.set. The request cARDS.SET equals none of them and gets the lowest.
  dir.Put("CARDS.SET", "upper");
  dir.Put("cards.set", "lower");
  dir.Put("Cards.set", "mixed");
  EXPECT_EQ(dosfile::FindOnDisk(dir / "cards.set").path, dir / "cards.set");
  EXPECT_EQ(dosfile::FindOnDisk(dir / "Cards.set").path, dir / "Cards.set");
  EXPECT_EQ(dosfile::FindOnDisk(dir / "cARDS.SET").path, dir / "CARDS.SET");
  // A name that is not there is an answer and no error: the path comes back as it was asked for
  // and dosError stays 0. A missing directory is different and gives code 3, as
  // OnlyTheLastComponentIsMatchedWithoutCase shows.
  const dosfile::NameOnDisk missing = dosfile::FindOnDisk(dir / "cards.inf");
  EXPECT_FALSE(missing.exists);
  EXPECT_EQ(missing.path, dir / "cards.inf");
  EXPECT_EQ(missing.dosError, 0);
}

// Only a name found as itself and no link is plain: a reader takes a plain
// one's own directory for where its pending files are, without resolving it.
TEST_F(FileNames, AFileFoundAsItselfAndNoLinkIsPlain) {
  dir.Put("CARDS.SET", "set");
  dir.Put("CARDS.INF", "info");
  std::filesystem::create_symlink("CARDS.SET", dir / "LINKED.SET");
  std::filesystem::create_symlink("CARDS.INF", dir / "LINKED.INF");
  // The lookups run while this table is being filled, so the files and links must be made before
  // it. The loop below only compares results already taken.
  const struct {
    dosfile::NameOnDisk found;
    bool exists, plain;
  } kCases[] = {
      {dosfile::FindOnDisk(dir / "CARDS.SET"), true, true},
      {dosfile::FindOnDisk(dir / "LINKED.SET"), true, false},
      {dosfile::FindOnDisk(dir / "cards.set"), true, false},  // found by its spelling, not looked at
      {dosfile::FindOnDisk(dir / "NONE.SET"), false, false},
      {dosfile::FindCompanion(dir / "CARDS", "INF"), true, true},
      {dosfile::FindCompanion(dir / "LINKED", "INF"), true, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.found.exists, c.exists) << c.found.path;
    EXPECT_EQ(c.found.plain, c.plain) << c.found.path;
  }
}

TEST_F(FileNames, OnlyTheLastComponentIsMatchedWithoutCase) {
  std::filesystem::create_directory(dir / "sets");
  dir.Put("sets/cards.set", "");
  // The directory is spelled as on disk here and only the file name differs. In the next line the
  // directory itself is in the wrong case, so the path is not found and the code is 3, although
  // cards.set would match exactly.
  EXPECT_EQ(dosfile::FindOnDisk(dir / "sets/CARDS.SET").path, dir / "sets/cards.set");
  EXPECT_EQ(dosfile::FindOnDisk(dir / "SETS/cards.set").dosError, 3);
}

TEST_F(FileNames, EraseRemovesTheMatchingFile) {
  dir.Put("cards.set", "");
  dir.Put("cards.inf", "");
  dosfile::Erase(dir / "CARDS.SET");
  EXPECT_EQ(dir.Entries(), (Names{"cards.inf"}));
}

TEST_F(FileNames, EraseFailuresGiveTheirDosCodes) {
  std::filesystem::create_directory(dir / "sub");
  // The codes are those of DOS: 2 for a file not found, 3 for a path not found and 5 for access
  // denied. A directory gets 5 even when it is empty, so Erase cannot be used to remove one.
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Erase(dir / "CARDS.SET"); }), 2);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Erase(dir / "nodir/CARDS.SET"); }), 3);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Erase(dir / "sub"); }), 5);
}

TEST_F(FileNames, RenameFindsTheSourceWithoutCaseAndGivesTheNewName) {
  dir.Put("cards.new", "counts");
  dosfile::Rename(dir / "CARDS.NEW", dir / "CARDS.SET");
  EXPECT_EQ(dir.Entries(), (Names{"CARDS.SET"}));
  EXPECT_EQ(dir.Get("CARDS.SET"), "counts");
}

TEST_F(FileNames, RenameToTheSameFileInAnotherCaseOnlyChangesTheSpelling) {
  dir.Put("cards.set", "counts");
  // The new name already finds an entry, which RenameFailuresGiveTheirDosCodes expects to be
  // refused with 5. Here that entry is the source itself, so the rename must go through and change
  // the spelling. Renaming to the identical name, below, must likewise neither fail nor lose the
  // file.
  dosfile::Rename(dir / "cards.set", dir / "CARDS.SET");
  EXPECT_EQ(dir.Entries(), (Names{"CARDS.SET"}));
  dosfile::Rename(dir / "CARDS.SET", dir / "CARDS.SET");
  EXPECT_EQ(dir.Entries(), (Names{"CARDS.SET"}));
  EXPECT_EQ(dir.Get("CARDS.SET"), "counts");
}

TEST_F(FileNames, RenameFailuresGiveTheirDosCodes) {
  dir.Put("cards.new", "new");
  dir.Put("cards.set", "old");
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Rename(dir / "other.new", dir / "other.set"); }), 2);
  // A missing directory gives 3 on either side: here it is the source's, in the next line the
  // target's.
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Rename(dir / "nodir/a", dir / "b"); }), 3);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Rename(dir / "cards.new", dir / "nodir/b"); }), 3);
  // The new name exists, here in another case: DOS refuses, nothing changes.
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Rename(dir / "cards.new", dir / "CARDS.SET"); }), 5);
  EXPECT_EQ(dir.Entries(), (Names{"cards.new", "cards.set"}));
  EXPECT_EQ(dir.Get("cards.set"), "old");
  try {
    dosfile::Rename(dir / "cards.new", dir / "cards.set");
  } catch (const program::ProgramEnd& end) {
    // The / operator binds tighter than +, so both paths are complete before they are joined to
    // the text.
    EXPECT_EQ(end.message,
              "Runtime error 5 at rename " + dir / "cards.new" + " to " + dir / "cards.set");
  }
}

TEST_F(FileNames, ReplacePutsTheFileInPlaceOfTheOtherAndKeepsItsSpelling) {
  dir.Put("CARDS.NEW", "new counts");
  dir.Put("cards.set", "old counts");
  // Rename would refuse this with code 5, because the target exists. Replace overwrites it, and
  // the entry keeps the spelling cards.set although CARDS.SET was asked for.
  dosfile::Replace(dir / "CARDS.NEW", dir / "CARDS.SET");
  EXPECT_EQ(dir.Entries(), (Names{"cards.set"}));
  EXPECT_EQ(dir.Get("cards.set"), "new counts");
  dir.Put("x.new", "x");
  dosfile::Replace(dir / "X.NEW", dir / "X.SET");  // no file to replace: a plain rename
  EXPECT_EQ(dir.Entries(), (Names{"X.SET", "cards.set"}));
  // A missing source must be noticed before the target is touched: the old contents are checked
  // again in the next line.
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Replace(dir / "gone.new", dir / "cards.set"); }), 2);
  EXPECT_EQ(dir.Get("cards.set"), "new counts");
}

TEST_F(FileNames, CreatingInAReadOnlyDirectoryIsAccessDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root passes permission checks";
  std::filesystem::create_directory(dir / "ro");
  // Read and search permission stay, so the lookup in the directory still works and only the
  // making of a new entry is refused.
  std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  dosfile::TextFile text;
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::CreateText(text, dir / "ro/CARDS.TXT"); }), 5);
  std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_all);
}

}  // namespace

namespace {

// Of two sets that differ only in case, each finds its own companion; a set
// without one of its own spelling takes one in another case, unless that one
// belongs to another set.
TEST_F(FileNames, CompanionsFollowTheSetFilesOwnSpelling) {
  // `base` is the set's name without its extension, in the set's own spelling, since that spelling
  // decides which companion belongs to it.
  struct Case {
    const char* name;
    Names entries;
    std::string base, extension;
    std::string found;  // empty: none found
  };
  // Compare the fourth row from the end with the second: CARDS.INF is taken for cards when there
  // is no CARDS.SET, but CARDS.TXT is refused when CARDS.SET is there to own it. The order of
  // preference is the exact name, then the same base with the extension in any case, then another
  // spelling that no other set owns.
  const Case cases[] = {
      {"each twin its own", {"CARDS.SET", "CARDS.INF", "cards.set", "cards.inf"}, "cards", "INF", "cards.inf"},
      {"the other twin its own", {"CARDS.SET", "CARDS.INF", "cards.set", "cards.inf"}, "CARDS", "INF", "CARDS.INF"},
      {"own base, extension in any case", {"cards.set", "CARDS.INF", "cards.Inf"}, "cards", "INF", "cards.Inf"},
      {"an exact name first", {"cards.set", "cards.Inf", "cards.INF"}, "cards", "INF", "cards.INF"},
      {"only another case: taken", {"cards.set", "CARDS.INF"}, "cards", "INF", "CARDS.INF"},
      {"another set's companion: not taken", {"CARDS.SET", "CARDS.TXT", "cards.set"}, "cards", "TXT", ""},
      {"a longer base is no companion", {"cards.set", "cardsX.INF"}, "cards", "INF", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory for each row, because an entry left by an earlier row could be found as a
    // companion or change who owns one.
    ScratchDir scratch;
    for (const std::string& entry : c.entries) scratch.Put(entry, "x");
    const dosfile::NameOnDisk found = dosfile::FindCompanion(scratch / c.base, c.extension);
    EXPECT_EQ(found.exists, !c.found.empty());
    if (!c.found.empty()) {
      EXPECT_EQ(found.path, scratch / c.found);
    }
  }
}

}  // namespace
