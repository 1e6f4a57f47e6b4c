// SPDX-License-Identifier: MIT
// What the lock's system call answers, and what the files make of it: a
// file system that cannot lock is used unlocked, a lock held elsewhere
// refuses the open, and any other failure is a run-time error.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <string>

#include "machine.h"
#include "platform/files/record_files.h"
#include "scratch_dir.h"

namespace {

using dosfile::RecordFile;

// The answers the file system gives, one per call, the last one for good.
int answers[2];
int calls = 0;
int Answer(int) { return answers[calls++ == 0 ? 0 : 1]; }

struct LockCase {
  const char* name;
  int first, then;          // errno values; 0 is a lock taken
  dosfile::LockResult result;  // when no run-time error
  std::optional<int> runError;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LockAnswer : public ::testing::TestWithParam<LockCase> {
 protected:
  void SetUp() override {
    StartMachine();
    answers[0] = GetParam().first;
    answers[1] = GetParam().then;
    calls = 0;
    // A set file of two records, 5 and 9.
    dosfile::Create(file, dir / "CARDS.SET");
    dosfile::WriteRecord(file, 5);
    dosfile::WriteRecord(file, 9);
    dosfile::Close(file);
    dosfile::UseLockCall(Answer);
  }
  void TearDown() override {
    dosfile::UseLockCall(nullptr);
    if (dosfile::IsOpen(file)) dosfile::Close(file);
    if (dosfile::IsOpen(second)) dosfile::Close(second);
  }
  ScratchDir dir;
  RecordFile file, second;
};

TEST_P(LockAnswer, DecidesTheOpenAndTheCreation) {
  const LockCase& c = GetParam();
  if (c.runError) {
    try {
      dosfile::OpenLocked(file, dir / "CARDS.SET");
      FAIL() << "the open went on";
    } catch (const program::ProgramEnd& end) {
      EXPECT_EQ(end.code, *c.runError);
      EXPECT_EQ(end.message, "Runtime error " + std::to_string(*c.runError) + " at lock " + (dir / "CARDS.SET"));
    }
    return;
  }
  const bool opened = dosfile::OpenLocked(file, dir / "CARDS.SET");
  EXPECT_EQ(opened, c.result != dosfile::LockResult::HeldElsewhere);
  EXPECT_EQ(dosfile::IsOpen(file), opened) << "a refused open leaves nothing open";
  if (opened) {
    EXPECT_EQ(dosfile::SizeInRecords(file), 2);
    dosfile::Close(file);
  }
  calls = 0;
  if (c.result == dosfile::LockResult::HeldElsewhere) {
    EXPECT_THROW(dosfile::CreateLocked(second, dir / "CARDS.SET"), program::ProgramEnd);
    EXPECT_FALSE(dosfile::IsOpen(second));
    dosfile::UseLockCall(nullptr);
    dosfile::OpenExisting(second, dir / "CARDS.SET");
    EXPECT_EQ(dosfile::SizeInRecords(second), 2) << "the records of a file locked elsewhere stay";
  } else {
    dosfile::CreateLocked(second, dir / "CARDS.SET");
    EXPECT_EQ(dosfile::SizeInRecords(second), 0) << "created anew";
  }
}

using R = dosfile::LockResult;

INSTANTIATE_TEST_SUITE_P(
    Files, LockAnswer,
    ::testing::Values(LockCase{"Taken", 0, 0, R::Held, std::nullopt},
                      LockCase{"TakenAfterASignalInterruptedIt", EINTR, 0, R::Held, std::nullopt},
                      LockCase{"HeldByAnotherProgram", EAGAIN, EAGAIN, R::HeldElsewhere, std::nullopt},
                      LockCase{"HeldSaysAccessDenied", EACCES, EACCES, R::HeldElsewhere, std::nullopt},
                      LockCase{"KernelWithoutOpenFileLocks", EINVAL, EINVAL, R::NoLocks, std::nullopt},
                      LockCase{"NetworkFileSystemWithoutLockService", ENOLCK, ENOLCK, R::NoLocks, std::nullopt},
                      LockCase{"FileSystemThatCannotLock", EOPNOTSUPP, EOPNOTSUPP, R::NoLocks, std::nullopt},
                      LockCase{"InputOutputErrorIsRunTimeError162", EIO, EIO, R::Held, 162}),
    [](const ::testing::TestParamInfo<LockCase>& param) { return std::string(param.param.name); });

// Without locks the file is used as before: a second open of a set here, as
// another CARDOLOG's would be, is not refused.
TEST(LockAnswerNoLocks, TheSameFileOpensTwiceUnlocked) {
  ScratchDir dir;
  StartMachine();
  RecordFile file, again;
  dosfile::Create(file, dir / "CARDS.SET");
  dosfile::Close(file);
  dosfile::UseLockCall([](int) { return ENOLCK; });
  EXPECT_TRUE(dosfile::OpenLocked(file, dir / "CARDS.SET"));
  EXPECT_TRUE(dosfile::OpenLocked(again, dir / "CARDS.SET"));
  dosfile::Close(again);
  dosfile::Close(file);
  dosfile::UseLockCall(nullptr);
  dosfile::OpenLocked(file, dir / "CARDS.SET");
  EXPECT_FALSE(dosfile::OpenLocked(again, dir / "CARDS.SET")) << "the real locks are back";
  dosfile::Close(file);
}

}  // namespace
