// SPDX-License-Identifier: MIT
// Every rename here is retried by nobody: a failure is the run-time error
// of that rename, and what it leaves is what the next open recovers.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // renameat2
#endif
#include "platform/files/pair_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/closing_notes.h"
#include "platform/files/file_io.h"
#include "platform/files/record_files.h"
#include "platform/printable.h"
#include "platform/program.h"

namespace dosfile {
namespace {

std::string DirectoryHolding(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A descriptor of directory holding its lock (LOCK_EX or LOCK_SH), or -1
// where it cannot be locked (a file system without flock).
int LockDirectory(const std::string& directory, int operation) {
  int fd;
  do {
    fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && program::RetryAfter(errno));
  if (fd < 0) return -1;
  while (flock(fd, operation) != 0) {
    if (program::RetryAfter(errno)) continue;
    close(fd);
    return -1;
  }
  return fd;
}

// The lock of the directory that holds path, for as long as it lives: one
// commit or repair at a time per directory, each a few renames long. The
// kernel drops it when its holder ends in whatever way. Where the directory
// cannot be locked the work goes on unlocked.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& path) : fd_(LockDirectory(DirectoryHolding(path), LOCK_EX)) {}
  ~DirectoryLock() {
    if (fd_ >= 0) close(fd_);
  }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  int fd_ = -1;
};

// Set while a CommitsHeldOff holds the current directory with nothing pending.
bool none_pending_here = false;

// Whether directory (listed whole) holds any pair's pending file; true
// where it cannot be listed, which proves nothing.
bool AnyPendingIn(const char* directory) {
  DIR* dir = opendir(directory);
  if (dir == nullptr) return true;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (IsHiddenNameOfKind(name, "pending") || IsHiddenNameOfKind(name, "pending-companion")) found = true;
  }
  closedir(dir);
  return found;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

void Rename(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) FailErrno(errno, "rename", to);
}

// from takes the name `to` only while nothing has it: false when something has.
bool RenameIfFree(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) FailErrno(errno, "rename", to);
  // A file system without it: a link is made to a free name only.
  if (link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return false;
    FailErrno(errno, "rename", to);
  }
  unlink(from.c_str());
  return true;
}

// The written file is in its place: nothing of it is to be removed.
void Placed(Replacement& r) {
  r.done = true;
  RenamedOpenFiles(r.temp, r.target);
}

}  // namespace

namespace {

PendingNames PendingNamesOfTarget(const std::string& target) {
  // A link resolves to a path with its directory, even one to a file beside it.
  const bool here = target.find('/') == std::string::npos;
  return {HiddenNameFor(target, "pending"), HiddenNameFor(target, "pending-companion"), here && none_pending_here};
}

}  // namespace

PendingNames PendingNamesFor(std::string_view mainTarget) {
  return PendingNamesOfTarget(ResolveLink(std::string(mainTarget)));
}

PendingNames PendingNamesFor(const NameOnDisk& main) {
  return PendingNamesOfTarget(main.plain ? main.path : ResolveLink(main.path));
}

CommitsHeldOff::CommitsHeldOff() : fd_(LockDirectory(".", LOCK_SH)) {
  if (fd_ < 0) return;
  if (AnyPendingIn(".")) {
    close(fd_);
    fd_ = -1;
    return;
  }
  none_pending_here = true;
}

CommitsHeldOff::~CommitsHeldOff() {
  if (fd_ < 0) return;
  none_pending_here = false;
  close(fd_);
}

bool CommitPair(Replacement& main, Replacement& companion, bool exclusive) {
  const DirectoryLock lock(main.target);
  if (!Exists(main.target)) {
    Rename(companion.temp, companion.target);
    Placed(companion);
    SyncDirectoryOf(companion.target);
    // Made meanwhile by another program: replaced only when not exclusive.
    if (!RenameIfFree(main.temp, main.target)) {
      if (exclusive) return false;
      Rename(main.temp, main.target);
    }
    Placed(main);
    SyncDirectoryOf(main.target);
    return true;
  }
  if (exclusive) return false;
  const PendingNames pending = PendingNamesFor(main.target);
  Rename(companion.temp, pending.companion);
  SyncDirectoryOf(pending.companion);
  // The promise that both are complete: from here on the new pair is the one.
  Rename(main.temp, pending.main);
  SyncDirectoryOf(pending.main);
  Rename(pending.companion, companion.target);
  Placed(companion);
  Rename(pending.main, main.target);
  Placed(main);
  SyncDirectoryOf(main.target);
  return true;
}

bool ReplacementUnderWay(const PendingNames& pending) { return !pending.noneThere && Exists(pending.main); }
bool CompanionPending(const PendingNames& pending) { return !pending.noneThere && Exists(pending.companion); }
bool ReplacementUnderWay(const std::string& mainPath) { return ReplacementUnderWay(PendingNamesFor(mainPath)); }
bool CompanionPending(const std::string& mainPath) { return CompanionPending(PendingNamesFor(mainPath)); }

void RecoverCutShortReplacement(const std::string& mainPath, const std::string& companionPath) {
  const PendingNames pending = PendingNamesFor(mainPath);
  if (!Exists(pending.main) && !Exists(pending.companion)) return;
  // A commit that is still going on ends before the lock is had.
  const DirectoryLock lock(pending.main);
  const std::string shown = printable::Escaped(mainPath);
  if (Exists(pending.main)) {
    if (Exists(pending.companion)) Rename(pending.companion, ResolveLink(companionPath));
    Rename(pending.main, ResolveLink(mainPath));
    SyncDirectoryOf(pending.main);
    closing_notes::Add("cardolog: a replacement of " + shown + " that was cut short has been completed");
  } else if (Exists(pending.companion)) {
    if (unlink(pending.companion.c_str()) != 0) FailErrno(errno, "erase", pending.companion);
    SyncDirectoryOf(pending.companion);
    closing_notes::Add("cardolog: a replacement of " + shown + " that was cut short has been undone; the old one stays");
  }
}

}  // namespace dosfile
