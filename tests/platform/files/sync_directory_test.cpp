// SPDX-License-Identifier: MIT
// Making a directory entry durable: a directory that cannot be opened or
// synchronised is a run-time error like any failed file operation; a file
// system that cannot synchronise directories at all is not.
#include "platform/files/file_io.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "machine.h"
#include "platform/files/record_files.h"
#include "scratch_dir.h"

namespace {

std::string MessageOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const program::ProgramEnd& end) {
    return end.message;
  }
  return "";
}

// Open files limited to none for as long as it lives.
struct NoFreeDescriptors {
  rlimit saved{};
  NoFreeDescriptors() {
    getrlimit(RLIMIT_NOFILE, &saved);
    rlimit none = saved;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_NOFILE, &none);
  }
  ~NoFreeDescriptors() { setrlimit(RLIMIT_NOFILE, &saved); }
};

TEST(SyncDirectory, ADirectoryThatCannotBeOpenedIsARunTimeError) {
  StartMachine();
  ScratchDir dir;
  EXPECT_EQ(MessageOf([&] { dosfile::SyncDirectoryOf(dir / "gone/cards.set"); }),
            "Runtime error 2 at sync directory " + (dir / "gone"));
  std::string tooMany;
  {
    NoFreeDescriptors limit;
    tooMany = MessageOf([&] { dosfile::SyncDirectoryOf(dir / "cards.set"); });
  }
  EXPECT_EQ(tooMany, "Runtime error 4 at sync directory " + dir.path);
  EXPECT_EQ(MessageOf([&] { dosfile::SyncDirectoryOf(dir / "cards.set"); }), "") << "an existing directory";
}

TEST(SyncDirectory, AFileSystemThatCannotSyncDirectoriesIsNoFailure) {
  StartMachine();
  const int fd = open("/proc/self", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool refused = fd >= 0 && fsync(fd) != 0 && errno == EINVAL;
  if (fd >= 0) close(fd);
  if (!refused) GTEST_SKIP() << "fsync of a /proc directory does not give EINVAL here";
  EXPECT_EQ(MessageOf([] { dosfile::SyncDirectoryOf("/proc/self/status"); }), "");
}

// Creating a file makes its entry durable, which needs the directory opened
// for reading: in a directory that can be written but not read, the create
// is access denied.
TEST(SyncDirectory, CreatingInAnUnreadableDirectoryIsAccessDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root passes permission checks";
  StartMachine();
  ScratchDir dir;
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::permissions(dir / "sub", std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec);
  dosfile::RecordFile file;
  EXPECT_EQ(MessageOf([&] { dosfile::Create(file, dir / "sub/cards.set"); }),
            "Runtime error 5 at sync directory " + (dir / "sub"));
  if (dosfile::IsOpen(file)) dosfile::Close(file);
  std::filesystem::permissions(dir / "sub", std::filesystem::perms::owner_all);
}

}  // namespace
