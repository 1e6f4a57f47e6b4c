// SPDX-License-Identifier: MIT
// The list of open record files and the watch of their names: an inotify
// watch where the file system lets the kernel see every change, else a look
// at the name before every write.
#include "platform/files/open_record_files.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/dos_errors.h"
#include "platform/files/file_io.h"
#include "platform/files/known_names.h"
#include "platform/program.h"

namespace open_record_files {
namespace {

// The notices of every open file: looking at a name (a stat) beside a file
// that is being written costs several times the write itself, reading that
// no notice has come costs a fraction of it. -2 until first needed.
int notices = -2;

// File systems whose every change the kernel sees here, so that a notice
// cannot be missed: not a network or user-space one, changed from elsewhere.
bool LocalFileSystem(int fd) {
  struct statfs fs {};
  if (fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0xF2F52010:  // f2fs
      return true;
    default:
      return false;
  }
}

bool name_watches = true;  // UseNameWatches
constexpr int kNotAskedYet = -2;

// A watch of the open file itself (through /proc, so it is the descriptor's
// file whatever its name means now): a link count that changes (removed,
// replaced by a rename) or a rename of it is noticed. -1 where it cannot be had.
// A file opened through a symbolic link gets none: retargeting the link
// changes nothing of the file, and only a look at the name sees it.
int Watch(int fd, const std::string& path) {
  struct stat st {};
  if (!name_watches || !LocalFileSystem(fd) || lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return -1;
  if (notices == -2) notices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notices < 0) return -1;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return inotify_add_watch(notices, self.c_str(), IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF);
}

// Takes every notice that has come: the files they are about are looked at
// before their next write.
void TakeNotices() {
  if (notices < 0) return;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(notices, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // none waiting
    for (ssize_t at = 0; at < n;) {
      const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
      for (OpenRecordFile& entry : OpenFiles()) {
        const bool about = notice->wd == entry.watch || (notice->mask & IN_Q_OVERFLOW) != 0;
        if (!about) continue;
        entry.noticed = true;
        if ((notice->mask & IN_IGNORED) != 0) entry.watch = -1;  // no more notices: look every time
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
    }
  }
}

// Two descriptors of one file share its watch: it goes with the last.
void Unwatch(int fd, int watch) {
  if (watch < 0) return;
  for (const OpenRecordFile& entry : OpenFiles())
    if (entry.fd != fd && entry.watch == watch) return;
  inotify_rm_watch(notices, watch);
}

}  // namespace

std::vector<OpenRecordFile>& OpenFiles() {
  static std::vector<OpenRecordFile> files;
  return files;
}

OpenRecordFile* Entry(int fd) {
  std::vector<OpenRecordFile>& files = OpenFiles();
  const auto it = std::find_if(files.begin(), files.end(), [fd](const OpenRecordFile& e) { return e.fd == fd; });
  return it == files.end() ? nullptr : &*it;
}

// A descriptor number is reused once closed, so a new open replaces what the
// list may still hold for it. The name is looked at before the first write:
// a change before the watch was set has sent no notice.
void Track(const dosfile::RecordFile& f, bool changed, const std::string& path, dev_t device, ino_t inode,
           off_t sizeAtOpen) {
  const OpenRecordFile fresh{f.fd, f.name, changed, path, device, inode, kNotAskedYet, true, sizeAtOpen};
  if (OpenRecordFile* entry = Entry(f.fd)) {
    Unwatch(f.fd, entry->watch);
    *entry = fresh;
    return;
  }
  OpenFiles().push_back(fresh);
}

void Untrack(int fd) {
  if (const OpenRecordFile* entry = Entry(fd)) Unwatch(fd, entry->watch);
  std::vector<OpenRecordFile>& files = OpenFiles();
  files.erase(std::remove_if(files.begin(), files.end(), [fd](const OpenRecordFile& e) { return e.fd == fd; }),
              files.end());
}

// Whether the entry the file was opened under still names it: a sync tool,
// a checkout or another program's size change may have removed it or put
// another file in its place. A stat that fails for another reason proves
// nothing either way.
Naming StillNamed(const OpenRecordFile& entry) {
  struct stat named {};
  if (stat(entry.path.c_str(), &named) != 0)
    return errno == ENOENT || errno == ENOTDIR ? Naming::Gone : Naming::Unknown;
  return named.st_dev == entry.device && named.st_ino == entry.inode ? Naming::Same : Naming::Gone;
}

namespace {

// Track, with the file's device and inode as they are now.
void TrackAsItIs(const dosfile::RecordFile& f, bool changed, const std::string& path) {
  struct stat st {};
  if (fstat(f.fd, &st) != 0) dosfile::FailErrno(errno, "open", f.name);
  Track(f, changed, path, st.st_dev, st.st_ino);
}

}  // namespace

// Before every write. A record written to a file that no longer has its name
// would be shown as filed and be in no file the user sees. Marked before the
// write: a write that fails half-way has changed the file too.
void MarkWritten(const dosfile::RecordFile& f) {
  OpenRecordFile* entry = Entry(f.fd);
  if (entry == nullptr) {
    TrackAsItIs(f, false, f.name);
    entry = Entry(f.fd);
  }
  entry->name = f.name;
  // Set before the name is first looked at (noticed is true until then): a
  // change after it sends a notice, one before it is seen by that look.
  if (entry->watch == kNotAskedYet) entry->watch = Watch(f.fd, entry->path);
  TakeNotices();
  if (entry->watch < 0 || entry->noticed) {
    const Naming naming = StillNamed(*entry);
    if (naming == Naming::Gone)
      program::RunError(dosfile::kFileNotFound, dosfile::KnownName(f.name),
                        "the set file was removed or replaced by another program");
    // A change that left the name as it was (a chmod, a link, an own rename).
    if (naming == Naming::Same) entry->noticed = false;
  }
  entry->changed = true;
  entry->sizeAtOpen = -1;
}

void UseNameWatches(bool on) { name_watches = on; }

}  // namespace open_record_files
