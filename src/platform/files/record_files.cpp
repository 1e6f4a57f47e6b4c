// SPDX-License-Identifier: MIT
// Every operation but Flush on a file that is not open is run-time error 103.
// The open record files are listed by descriptor with their written-since-
// sync flag, so that the keyboard can make every written record durable
// before the program waits; an entry lives exactly as long as its descriptor.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // F_OFD_SETLK
#endif
#include "platform/files/record_files.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>
#include <vector>

#include "platform/files/dos_errors.h"
#include "platform/files/file_io.h"
#include "platform/files/file_names.h"
#include "platform/files/known_names.h"
#include "platform/program.h"

namespace dosfile {
namespace {

struct OpenRecordFile {
  int fd;
  std::string name;  // for the run-time error of a failed sync
  bool changed;      // written since the last sync
  // Where it was opened, and what it was there: another program may remove
  // or replace that entry while the file is open here.
  std::string path;
  dev_t device;
  ino_t inode;
  // The file's own notice of a change to its names (an inotify watch), -1
  // where there is none, kNotAskedYet before the first write (a file only
  // read needs none, and a watch costs a command from the shell more than its
  // reading); and whether a notice has come since the name was last looked
  // at. A name is looked at only after a notice, or always without a watch.
  int watch;
  bool noticed;
};

std::vector<OpenRecordFile>& OpenFiles() {
  static std::vector<OpenRecordFile> files;
  return files;
}

OpenRecordFile* Entry(int fd) {
  std::vector<OpenRecordFile>& files = OpenFiles();
  const auto it = std::find_if(files.begin(), files.end(), [fd](const OpenRecordFile& e) { return e.fd == fd; });
  return it == files.end() ? nullptr : &*it;
}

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

// A descriptor number is reused once closed, so a new open replaces what the
// list may still hold for it. The name is looked at before the first write:
// a change before the watch was set has sent no notice.
void Track(const RecordFile& f, bool changed, const std::string& path, dev_t device, ino_t inode) {
  const OpenRecordFile fresh{f.fd, f.name, changed, path, device, inode, kNotAskedYet, true};
  if (OpenRecordFile* entry = Entry(f.fd)) {
    Unwatch(f.fd, entry->watch);
    *entry = fresh;
    return;
  }
  OpenFiles().push_back(fresh);
}

void Track(const RecordFile& f, bool changed, const std::string& path) {
  struct stat st {};
  if (fstat(f.fd, &st) != 0) FailErrno(errno, "open", f.name);
  Track(f, changed, path, st.st_dev, st.st_ino);
}

void Untrack(int fd) {
  if (const OpenRecordFile* entry = Entry(fd)) Unwatch(fd, entry->watch);
  std::vector<OpenRecordFile>& files = OpenFiles();
  files.erase(std::remove_if(files.begin(), files.end(), [fd](const OpenRecordFile& e) { return e.fd == fd; }),
              files.end());
}

long syncs = 0;

int Sync(int fd) {
  ++syncs;
  return SyncData(fd);
}

void RequireOpen(const RecordFile& f, std::string_view operation) {
  if (!IsOpen(f)) Fail(kFileNotOpen, operation, f.name);
}

void Attach(RecordFile& f, std::string_view name, int flags, std::string_view operation, bool changed) {
  if (IsOpen(f)) Close(f);
  f.name = std::string(name);
  // The entry the name meant (a missing one was just created as given).
  const OpenedFile opened = OpenNamedFile(name, flags, operation);
  f.fd = opened.fd;
  Track(f, changed, opened.path, opened.device, opened.inode);
}

enum class Naming { Same, Gone, Unknown };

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

// Enough for any run of renames another program could make meanwhile.
constexpr int kOpenAttempts = 10;

int LockWholeFile(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;  // to the end, wherever the end comes to be
  return fcntl(fd, F_OFD_SETLK, &whole) == 0 ? 0 : errno;
}

LockCall lock_call = LockWholeFile;

}  // namespace

bool IsOpen(const RecordFile& f) { return f.fd >= 0; }

void OpenExisting(RecordFile& f, std::string_view name) { Attach(f, name, O_RDWR, "open", false); }

void OpenForReading(RecordFile& f, std::string_view name) { Attach(f, name, O_RDONLY, "open", false); }

// A lock taken on a file that has just lost its name to another would guard
// nothing: the name is opened again until it means the locked file.
bool OpenLocked(RecordFile& f, std::string_view name) {
  for (int attempt = 1;; ++attempt) {
    OpenExisting(f, name);
    const LockResult lock = TryLock(f);
    if (lock == LockResult::HeldElsewhere) {
      Close(f);
      return false;
    }
    if (lock == LockResult::NoLocks || attempt == kOpenAttempts || StillNamed(*Entry(f.fd)) != Naming::Gone)
      return true;
  }
}

// The emptied file counts as changed: its new length must reach the disk too.
void Create(RecordFile& f, std::string_view name) {
  Attach(f, name, O_RDWR | O_CREAT | O_TRUNC, "create", true);
  SyncDirectoryOf(f.name);
}

void CreateLocked(RecordFile& f, std::string_view name) {
  Attach(f, name, O_RDWR | O_CREAT, "create", false);
  if (TryLock(f) == LockResult::HeldElsewhere) {
    Close(f);
    Fail(kSharingViolation, "create", name);
  }
  int result;
  do {
    result = ftruncate(f.fd, 0);
  } while (result != 0 && program::RetryAfter(errno));
  if (result != 0) FailErrno(errno, "create", f.name);
  Entry(f.fd)->changed = true;
  SyncDirectoryOf(f.name);
}

// EINVAL also comes from kernels that do not know open-file locks; ENOLCK
// from network file systems whose lock service is not there.
LockResult TryLock(RecordFile& f) {
  RequireOpen(f, "lock");
  for (;;) {
    const int err = lock_call(f.fd);
    if (err == 0) return LockResult::Held;
    switch (err) {
      case EINTR:
        program::CheckSignals();
        continue;
      case EAGAIN:
      case EACCES:
        return LockResult::HeldElsewhere;
      case EINVAL:
      case ENOLCK:
      case EOPNOTSUPP:
        return LockResult::NoLocks;
      default:
        FailErrno(err, "lock", f.name);
    }
  }
}

void UseLockCall(LockCall call) { lock_call = call != nullptr ? call : LockWholeFile; }

void UseNameWatches(bool on) { name_watches = on; }

int32_t SizeInRecords(RecordFile& f) {
  RequireOpen(f, "size");
  struct stat st {};
  if (fstat(f.fd, &st) != 0) FailErrno(errno, "size", f.name);
  const off_t records = st.st_size / 2;
  return records > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(records);
}

void Seek(RecordFile& f, int32_t record) {
  RequireOpen(f, "seek");
  // DOS took the offset as an unsigned 32-bit number, so a negative record
  // meant a place about 4 GB on; refusing it keeps the file its size.
  if (record < 0) Fail(kSeekError, "seek", f.name);
  if (lseek(f.fd, static_cast<off_t>(record) * 2, SEEK_SET) < 0) FailErrno(errno, "seek", f.name);
}

int16_t ReadRecord(RecordFile& f) {
  RequireOpen(f, "read");
  unsigned char bytes[2];
  std::size_t got = 0;
  while (got < 2) {
    const ssize_t n = read(f.fd, bytes + got, 2 - got);
    if (n < 0 && program::RetryAfter(errno)) continue;
    if (n < 0) FailErrno(errno, "read", f.name);
    if (n == 0) Fail(kDiskReadError, "read", f.name);
    got += static_cast<std::size_t>(n);
  }
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

void ReadRecords(RecordFile& f, int32_t first, std::span<int16_t> records) {
  RequireOpen(f, "read");
  if (first < 0) Fail(kSeekError, "seek", f.name);
  auto* bytes = reinterpret_cast<unsigned char*>(records.data());
  const std::size_t want = records.size() * 2;
  std::size_t got = 0;
  while (got < want) {
    const ssize_t n = pread(f.fd, bytes + got, want - got, static_cast<off_t>(first) * 2 + static_cast<off_t>(got));
    if (n < 0 && program::RetryAfter(errno)) continue;
    if (n < 0) FailErrno(errno, "read", f.name);
    if (n == 0) Fail(kDiskReadError, "read", f.name);
    got += static_cast<std::size_t>(n);
  }
  // Low byte first on disk, whatever this machine's order.
  for (std::size_t i = 0; i < records.size(); ++i)
    records[i] = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
}

int16_t ReadRecordAt(RecordFile& f, int32_t record) {
  int16_t value = 0;
  ReadRecords(f, record, std::span<int16_t>(&value, 1));
  return value;
}

namespace {

// Before every write. A record written to a file that no longer has its name
// would be shown as filed and be in no file the user sees. Marked before the
// write: a write that fails half-way has changed the file too.
void MarkWritten(const RecordFile& f) {
  OpenRecordFile* entry = Entry(f.fd);
  if (entry == nullptr) {
    Track(f, false, f.name);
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
      program::RunError(kFileNotFound, KnownName(f.name), "the set file was removed or replaced by another program");
    // A change that left the name as it was (a chmod, a link, an own rename).
    if (naming == Naming::Same) entry->noticed = false;
  }
  entry->changed = true;
}

}  // namespace

void WriteRecord(RecordFile& f, int16_t value) {
  RequireOpen(f, "write");
  const auto bits = static_cast<uint16_t>(value);
  const char bytes[2] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
  MarkWritten(f);
  WriteAll(f.fd, std::string_view(bytes, 2), f.name);
}

void WriteRecordAt(RecordFile& f, int32_t record, int16_t value) {
  WriteRecordsAt(f, record, std::span<const int16_t>(&value, 1));
}

void WriteRecordsAt(RecordFile& f, int32_t first, std::span<const int16_t> records) {
  RequireOpen(f, "seek");
  if (first < 0) Fail(kSeekError, "seek", f.name);
  if (records.empty()) return;
  // Low byte first on disk, whatever this machine's order.
  std::string bytes(records.size() * 2, '\0');
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto bits = static_cast<uint16_t>(records[i]);
    bytes[2 * i] = static_cast<char>(bits & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(bits >> 8);
  }
  MarkWritten(f);
  const std::size_t want = bytes.size();
  std::size_t done = 0;
  while (done < want) {
    const ssize_t n =
        pwrite(f.fd, bytes.data() + done, want - done, static_cast<off_t>(first) * 2 + static_cast<off_t>(done));
    if (n < 0 && program::RetryAfter(errno)) continue;
    if (n < 0) FailErrno(errno, "write", f.name);
    if (n == 0) Fail(kDiskWriteError, "write", f.name);
    done += static_cast<std::size_t>(n);
  }
}

bool StillNamedAsOpened(const RecordFile& f) {
  const OpenRecordFile* entry = IsOpen(f) ? Entry(f.fd) : nullptr;
  return entry != nullptr && StillNamed(*entry) != Naming::Gone;
}

bool WrittenSinceSync(const RecordFile& f) {
  const OpenRecordFile* entry = IsOpen(f) ? Entry(f.fd) : nullptr;
  return entry != nullptr && entry->changed;
}

void Flush(RecordFile& f) {
  if (!WrittenSinceSync(f)) return;
  const int err = Sync(f.fd);
  if (err != 0) FailErrno(err, "flush", f.name);
  Entry(f.fd)->changed = false;
}

void SyncWrittenFiles() {
  for (OpenRecordFile& entry : OpenFiles()) {
    if (!entry.changed) continue;
    const int err = Sync(entry.fd);
    if (err != 0) FailErrno(err, "flush", entry.name);
    entry.changed = false;
  }
}

bool TrySyncWrittenFiles() noexcept {
  for (OpenRecordFile& entry : OpenFiles()) {
    if (!entry.changed) continue;
    ++syncs;
    if (SyncDataOnce(entry.fd) != 0) return false;
    entry.changed = false;
  }
  return true;
}

void Close(RecordFile& f) {
  RequireOpen(f, "close");
  const int syncError = WrittenSinceSync(f) ? Sync(f.fd) : 0;
  Untrack(f.fd);
  const int closeResult = close(f.fd);
  const int closeError = closeResult != 0 && errno != EINTR ? errno : 0;
  f.fd = -1;
  if (syncError != 0) FailErrno(syncError, "close", f.name);
  if (closeError != 0) FailErrno(closeError, "close", f.name);
}

std::string OpenedPath(const RecordFile& f) {
  const OpenRecordFile* entry = IsOpen(f) ? Entry(f.fd) : nullptr;
  return entry != nullptr ? entry->path : f.name;
}

void RenamedOpenFiles(std::string_view from, std::string_view to) {
  for (OpenRecordFile& entry : OpenFiles())
    if (entry.path == from) entry.path = std::string(to);
}

long RecordSyncs() { return syncs; }

}  // namespace dosfile
