// SPDX-License-Identifier: MIT
#include "platform/files/file_replacement.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "machine.h"
#include "platform/files/file_io.h"
#include "platform/files/pair_replacement.h"
#include "platform/closing_notes.h"
#include "platform/files/record_files.h"
#include "platform/files/text_files.h"
#include "platform/program.h"
#include "scratch_dir.h"
#include "temp_dir.h"

namespace {

using Names = std::vector<std::string>;

// A process number that no process has: a child that has ended and been reaped.
long DeadPid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

class Replacing : public testing::Test {
 protected:
  void SetUp() override { StartMachine(); }
  ScratchDir dir;
};

// Hidden, beside the target, and of a fixed short form whatever the target's length.
TEST_F(Replacing, TemporaryNamesAreHiddenShortAndBesideTheTarget) {
  for (const std::string& base : {std::string("CARDS.SET"), std::string(251, 'n') + ".SET"}) {
    const std::string temp = dosfile::TemporaryNameFor(dir / base, 4194304);
    ASSERT_EQ(temp.rfind(dir.path + "/.", 0), 0u) << temp;
    EXPECT_LE(temp.size() - dir.path.size() - 1, 52u) << temp;
    EXPECT_EQ(temp.find('/', dir.path.size() + 1), std::string::npos);
  }
  EXPECT_NE(dosfile::TemporaryNameFor("A.SET", 1), dosfile::TemporaryNameFor("B.SET", 1));
  EXPECT_NE(dosfile::TemporaryNameFor("A.SET", 1), dosfile::TemporaryNameFor("A.SET", 2));
  // Not to be guessed from the target and the process.
  EXPECT_NE(dosfile::TemporaryNameFor("A.SET", 1), dosfile::TemporaryNameFor("A.SET", 1));
}

// An entry planted under the temporary name (a link to another file) is
// neither followed nor emptied: the creation fails and the file keeps its bytes.
TEST_F(Replacing, AnEntryPlantedUnderTheTemporaryNameIsNeverWrittenThrough) {
  dir.Put("victim", "precious");
  dosfile::Replacement r;
  dosfile::PrepareReplacement(r, dir / "CARDS.SET");
  ASSERT_EQ(symlink((dir / "victim").c_str(), r.temp.c_str()), 0);
  dosfile::RecordFile f;
  EXPECT_THROW(dosfile::Create(f, r.temp), program::ProgramEnd);
  dosfile::TextFile t;
  EXPECT_THROW(dosfile::CreateText(t, r.temp), program::ProgramEnd);
  EXPECT_EQ(dir.Get("victim"), "precious");
}

TEST_F(Replacing, TheNewFileTakesTheExistingEntrysPlace) {
  dir.Put("cards.set", "old");
  {
    dosfile::Replacement r;
    dosfile::PrepareReplacement(r, dir / "CARDS.SET");
    EXPECT_EQ(r.target, dir / "cards.set") << "the entry keeps its spelling";
    WriteBytes(r.temp, "new");
    dosfile::CommitReplacement(r);
  }
  EXPECT_EQ(dir.Entries(), (Names{"cards.set"}));
  EXPECT_EQ(dir.Get("cards.set"), "new");
}

// Every way out before the rename removes the temporary file: the end of its
// scope, and a run-time error unwinding through it.
// The hidden name means nothing to the user: a failure while the new file
// is written names the file it is to replace, on the screen and on stderr.
TEST_F(Replacing, AFailureOnTheNewFileNamesTheFileItReplaces) {
  dir.Put("CARDS.SET", "old");
  const std::string shown = "Runtime error 5 at create " + dir / "CARDS.SET";
  const std::function<void(const std::string&)> creates[] = {
      [](const std::string& temp) { dosfile::RecordFile f; dosfile::Create(f, temp); },
      [](const std::string& temp) { dosfile::TextFile f; dosfile::CreateText(f, temp); },
  };
  for (const auto& create : creates) {
    StartMachine();
    dosfile::Replacement r;
    dosfile::PrepareReplacement(r, dir / "cards.set");
    // What is in the way of the new file makes its creation fail, even for root.
    ASSERT_EQ(mkdir(r.temp.c_str(), 0755), 0);
    try {
      create(r.temp);
      ADD_FAILURE() << "the new file was created";
    } catch (const program::ProgramEnd& end) {
      EXPECT_EQ(end.message, shown);
      EXPECT_EQ(end.reason, "File exists");  // made new, never opened as it is
    }
    EXPECT_EQ(RowBytes(1, 1, static_cast<int>(shown.size())), shown);
    rmdir(r.temp.c_str());
  }
  // Once the replacement is over, the hidden name is only itself again.
  const std::string temp = dosfile::TemporaryNameFor(dir / "CARDS.SET", static_cast<long>(getpid()));
  try {
    dosfile::Fail(5, "create", temp);
  } catch (const program::ProgramEnd& end) {
    EXPECT_EQ(end.message, "Runtime error 5 at create " + temp);
  }
}

TEST_F(Replacing, AnUnfinishedReplacementLeavesNothing) {
  dir.Put("CARDS.SET", "old");
  {
    dosfile::Replacement r;
    dosfile::PrepareReplacement(r, dir / "CARDS.SET");
    WriteBytes(r.temp, "half");
  }
  EXPECT_EQ(dir.Entries(), (Names{"CARDS.SET"}));
  try {
    dosfile::Replacement r;
    dosfile::PrepareReplacement(r, dir / "CARDS.SET");
    WriteBytes(r.temp, "half");
    program::RunError(101, "write CARDS.SET");
  } catch (const program::ProgramEnd& end) {
    EXPECT_EQ(end.code, 101);
  }
  EXPECT_EQ(dir.Entries(), (Names{"CARDS.SET"}));
  EXPECT_EQ(dir.Get("CARDS.SET"), "old");
}

// What a killed program left is removed when the same file is next
// replaced; a living program's, and another file's, stay.
TEST_F(Replacing, LeftoversOfProgramsThatAreGoneAreRemoved) {
  const std::string dead = dosfile::TemporaryNameFor(dir / "CARDS.SET", DeadPid());
  const std::string living = dosfile::TemporaryNameFor(dir / "CARDS.SET", getppid());
  const std::string other = dosfile::TemporaryNameFor(dir / "OTHER.SET", DeadPid());
  for (const std::string& path : {dead, living, other}) WriteBytes(path, "left over");
  dosfile::Replacement r;
  dosfile::PrepareReplacement(r, dir / "CARDS.SET");
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(living));
  EXPECT_TRUE(std::filesystem::exists(other));
}

// A set file that is a symbolic link stays one: the link's target is replaced.
TEST_F(Replacing, ASymbolicLinkStaysALink) {
  std::filesystem::create_directory(dir / "store");
  dir.Put("store/real.set", "old");
  std::filesystem::create_symlink("store/real.set", dir / "CARDS.SET");
  dosfile::Replacement r;
  dosfile::PrepareReplacement(r, dir / "CARDS.SET");
  WriteBytes(r.temp, "new");
  dosfile::CommitReplacement(r);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "CARDS.SET"));
  EXPECT_EQ(dir.Get("store/real.set"), "new");
  EXPECT_EQ(dir.Get("CARDS.SET"), "new");
  EXPECT_EQ(dir.Entries(), (Names{"CARDS.SET", "store"}));
}

// A set file and its info file put in place as one pair: a new pair, a pair
// over an old one, and an exclusive one over a pair another program made
// first, which leaves that pair as it was and nothing of its own.
TEST_F(Replacing, APairTakesItsPlaceWholeOrNotAtAll) {
  struct Case {
    const char* what;
    bool oldPair, exclusive, committed;
    const char *set, *info;  // afterwards
  };
  const Case cases[] = {
      {"a new pair", false, true, true, "new set", "new info"},
      {"over an old pair", true, false, true, "new set", "new info"},
      {"exclusive, over a pair made first", true, true, false, "old set", "old info"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartMachine();
    for (const std::string& name : dir.Entries()) std::filesystem::remove(dir / name);
    if (c.oldPair) {
      dir.Put("CARDS.SET", "old set");
      dir.Put("CARDS.INF", "old info");
    }
    {
      dosfile::Replacement set, info;
      dosfile::PrepareReplacement(set, dir / "CARDS.SET", true);
      dosfile::PrepareReplacement(info, dir / "CARDS.INF", true);
      WriteBytes(set.temp, "new set");
      WriteBytes(info.temp, "new info");
      EXPECT_EQ(dosfile::CommitPair(set, info, c.exclusive), c.committed);
    }
    EXPECT_EQ(dir.Get("CARDS.SET"), c.set);
    EXPECT_EQ(dir.Get("CARDS.INF"), c.info);
    EXPECT_EQ(dir.Entries(), (Names{"CARDS.INF", "CARDS.SET"}));
  }
}

// What an end between the renames of a replacement leaves is settled at the
// next look: completed once the pending set file is there, else undone;
// either said once, and nothing pending left.
TEST_F(Replacing, AReplacementCutShortIsCompletedOrUndone) {
  struct Case {
    const char* what;
    bool pendingSet, pendingInfo, infoInPlace;
    const char *set, *info, *note;
  };
  const Case cases[] = {
      {"before the promise", false, true, false, "old set", "old info", "has been undone; the old one stays"},
      {"after the promise", true, true, false, "new set", "new info", "has been completed"},
      {"after the info file's rename", true, false, true, "new set", "new info", "has been completed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartMachine();
    closing_notes::Reset();
    for (const std::string& name : dir.Entries()) std::filesystem::remove(dir / name);
    dir.Put("CARDS.SET", "old set");
    dir.Put("CARDS.INF", c.infoInPlace ? "new info" : "old info");
    const dosfile::PendingNames pending = dosfile::PendingNamesFor(dir / "CARDS.SET");
    if (c.pendingSet) WriteBytes(pending.main, "new set");
    if (c.pendingInfo) WriteBytes(pending.companion, "new info");
    EXPECT_TRUE(dosfile::ReplacementUnderWay(dir / "CARDS.SET") == c.pendingSet);
    dosfile::RecoverCutShortReplacement(dir / "CARDS.SET", dir / "CARDS.INF");
    EXPECT_EQ(dir.Get("CARDS.SET"), c.set);
    EXPECT_EQ(dir.Get("CARDS.INF"), c.info);
    EXPECT_EQ(dir.Entries(), (Names{"CARDS.INF", "CARDS.SET"}));
    EXPECT_NE(closing_notes::Text().find(c.note), std::string::npos) << closing_notes::Text();
    dosfile::RecoverCutShortReplacement(dir / "CARDS.SET", dir / "CARDS.INF");
    const std::string notes = closing_notes::Text();
    EXPECT_EQ(std::count(notes.begin(), notes.end(), '\n'), 1) << notes;
  }
}

// A reader of the whole directory holds commits off (the directory's lock,
// shared) only where nothing is pending, since a repair must take that lock;
// while it does, the pending names of its plain files need no looking at.
TEST(CommitsHeldOff, HoldTheDirectoryOnlyWhereNothingIsPending) {
  struct Case {
    const char* what;
    const char* pendingOf;  // the set whose pending file is there, or none
    bool companion;
  };
  const Case cases[] = {
      {"nothing pending", nullptr, false},
      {"another set's pending set file", "OTHER.SET", false},
      {"another set's pending info file", "OTHER.SET", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartMachine();
    TempDir dir;
    WriteBytes("CARDS.SET", "set");
    std::filesystem::create_symlink("CARDS.SET", "LINKED.SET");
    if (c.pendingOf != nullptr) {
      const dosfile::PendingNames pending = dosfile::PendingNamesFor(c.pendingOf);
      WriteBytes(c.companion ? pending.companion : pending.main, "pending");
    }
    const bool holds = c.pendingOf == nullptr;
    {
      const dosfile::CommitsHeldOff held;
      EXPECT_EQ(held.Holding(), holds);
      EXPECT_EQ(dosfile::PendingNamesFor("CARDS.SET").noneThere, holds);
      EXPECT_FALSE(dosfile::PendingNamesFor("LINKED.SET").noneThere) << "a link's pending names are looked at";
      EXPECT_EQ(dosfile::PendingNamesFor(dosfile::FindOnDisk("CARDS.SET")).noneThere, holds);
      EXPECT_FALSE(dosfile::PendingNamesFor(dosfile::FindOnDisk("LINKED.SET")).noneThere);
      EXPECT_EQ(dosfile::PendingNamesFor(dosfile::FindOnDisk("LINKED.SET")).main,
                dosfile::PendingNamesFor("LINKED.SET").main) << "a link found is resolved as one named";
      // A commit takes the lock alone: it cannot while commits are held off.
      const int other = open(".", O_RDONLY | O_DIRECTORY);
      ASSERT_GE(other, 0);
      EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB) == 0, !holds);
      close(other);
    }
    EXPECT_FALSE(dosfile::PendingNamesFor("CARDS.SET").noneThere) << "once it has ended";
  }
}

}  // namespace
