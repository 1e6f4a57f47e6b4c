// SPDX-License-Identifier: MIT
// The three operations that write a file of the set anew (the size change,
// the info file's rewrite, the export): they replace exactly the set's own
// file, leave no temporary file on any way out, and work for any name the
// set file itself can have.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cards/change_set_size.h"
#include "cards/change_sets_to_complete.h"
#include "file_size_limit.h"
#include "open_test_set.h"
#include "platform/files/file_replacement.h"
#include "platform/program.h"
#include "reports/export_card_list.h"

namespace {

using keyboard::Plain;
using Names = std::vector<std::string>;

struct Operation {
  const char* name;
  std::function<void()> keys;  // what the user types for it
  std::function<void()> run;
  std::string extension;  // of the file it writes
};

const Operation kOperations[] = {
    {"resize", [] { TypeLine("5000"); TypeKey(Plain(' ')); }, ChangeSetSize, "SET"},
    {"sets to complete", [] { TypeLine("7"); TypeKey(Plain(' ')); }, ChangeSetsToComplete, "INF"},
    {"export", [] { TypeKey(Plain(13)); TypeKey(Plain(' ')); }, ExportCardList, "TXT"},
};

Names Entries() {
  Names names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

long DeadPid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

class SetFileReplacement : public ::testing::Test {
 protected:
  TempDir dir_;
};

// What a killed program left beside the file is removed when the same
// operation runs again; nothing of its own stays.
TEST_F(SetFileReplacement, LeftoversGoAndNoneAreAdded) {
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    for (const std::string& name : Entries()) std::filesystem::remove(name);
    OpenTestSet(3, "2");
    const std::string target = "CARDS." + op.extension;
    const std::string dead = dosfile::TemporaryNameFor(target, DeadPid());
    const std::string living = dosfile::TemporaryNameFor(target, getppid());
    WriteBytes(dead, "left over");
    WriteBytes(living, "another program's");
    op.keys();
    op.run();
    Names wanted = {"CARDS.INF", "CARDS.SET", living};
    if (op.extension == "TXT") wanted.push_back("CARDS.TXT");
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(Entries(), wanted);
  }
}

// A write that fails (the file size limit gives a real EFBIG) ends the
// operation with its run-time error; the old files stay byte for byte and
// the temporary file is gone.
TEST_F(SetFileReplacement, AFailedWriteLeavesTheOldFilesAndNothingElse) {
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    for (const std::string& name : Entries()) std::filesystem::remove(name);
    OpenTestSet(1500, "2");
    WriteBytes("CARDS.INF", std::string(6000, 'N') + "\r\n2\r\n");
    WriteBytes("CARDS.TXT", "old export\r\n");
    LoadSet();
    const std::string set = ReadBytes("CARDS.SET"), info = ReadBytes("CARDS.INF");
    op.keys();
    EXPECT_EQ(RunTimeErrorUnderLimit(4096, op.run), 101);
    EXPECT_EQ(Entries(), (Names{"CARDS.INF", "CARDS.SET", "CARDS.TXT"}));
    EXPECT_EQ(ReadBytes("CARDS.SET"), set);
    EXPECT_EQ(ReadBytes("CARDS.INF"), info);
    EXPECT_EQ(ReadBytes("CARDS.TXT"), "old export\r\n");
  }
}

// A base name of 251 bytes makes a set file name of 255, the most a Linux
// directory holds: every operation still works.
TEST_F(SetFileReplacement, TheLongestNameStillWorks) {
  const std::string base(251, 'L');
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    OpenTestSet(3, "2", {}, base);
    op.keys();
    int code = 0;
    try {
      op.run();
    } catch (const program::ProgramEnd& end) {
      code = end.code;
    }
    EXPECT_EQ(code, 0);
    if (op.extension == "SET") {
      EXPECT_EQ(ReadSetFile(base + ".SET").size(), 5001u);
    } else if (op.extension == "INF") {
      EXPECT_EQ(ReadBytes(base + ".INF"), "Donruss 1986\r\n7\r\n");
    } else {
      EXPECT_TRUE(std::filesystem::exists(base + ".TXT"));
    }
  }
}

// Two sets whose names differ only in case: each operation on one of them
// touches its own files and leaves the other's byte for byte.
TEST_F(SetFileReplacement, CaseTwinsKeepTheirOwnFiles) {
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    for (const std::string& name : Entries()) std::filesystem::remove(name);
    WriteSetFile("CARDS.SET", {0, 1, 1, 1});
    WriteBytes("CARDS.INF", "Upper\r\n2\r\n");
    WriteBytes("CARDS.TXT", "upper export\r\n");
    WriteSetFile("cards.set", {0, 5, 5, 5, 5, 5});
    WriteBytes("cards.inf", "Lower\r\n9\r\n");
    StartMachine();
    OpenSet.SetFileName = "cards.set";
    LoadSet();
    EXPECT_EQ(OpenSet.SetsToComplete, 9);
    EXPECT_EQ(OpenSet.FullName, "Lower");
    op.keys();
    op.run();
    EXPECT_EQ(ReadSetFile("CARDS.SET"), (std::vector<int16_t>{0, 1, 1, 1}));
    EXPECT_EQ(ReadBytes("CARDS.INF"), "Upper\r\n2\r\n");
    EXPECT_EQ(ReadBytes("CARDS.TXT"), "upper export\r\n");
    if (op.extension == "SET") {
      EXPECT_EQ(ReadSetFile("cards.set").size(), 5001u);
    } else if (op.extension == "INF") {
      EXPECT_EQ(ReadBytes("cards.inf"), "Lower\r\n7\r\n");
    } else {
      EXPECT_TRUE(std::filesystem::exists("cards.TXT"));
    }
  }
}

// A set file that is a symbolic link stays one through a size change.
TEST_F(SetFileReplacement, ALinkedSetFileStaysALink) {
  std::filesystem::create_directory("store");
  WriteSetFile("store/cards.dat", {0, 3, 2, 1});
  std::filesystem::create_symlink("store/cards.dat", "CARDS.SET");
  WriteBytes("CARDS.INF", "Linked\r\n2\r\n");
  StartMachine();
  OpenSet.SetFileName = "CARDS.SET";
  LoadSet();
  TypeLine("5");
  TypeKey(Plain(' '));
  ChangeSetSize();
  EXPECT_TRUE(std::filesystem::is_symlink("CARDS.SET"));
  EXPECT_EQ(ReadSetFile("store/cards.dat"), (std::vector<int16_t>{0, 3, 2, 1, 0, 0}));
  EXPECT_EQ(OpenSet.TotalCards, 5);
}

}  // namespace
