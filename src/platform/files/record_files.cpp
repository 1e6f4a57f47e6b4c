// SPDX-License-Identifier: MIT
// Every operation but Flush on a file that is not open is run-time error 103.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // F_OFD_SETLK
#endif
#include "platform/files/record_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string>

#include "platform/files/dos_errors.h"
#include "platform/files/file_io.h"
#include "platform/files/file_names.h"
#include "platform/files/open_record_files.h"
#include "platform/program.h"

namespace dosfile {
namespace {

using open_record_files::Entry;
using open_record_files::MarkWritten;
using open_record_files::Naming;
using open_record_files::OpenFiles;
using open_record_files::OpenRecordFile;
using open_record_files::StillNamed;
using open_record_files::Track;
using open_record_files::Untrack;

// Counts attempts, not successes: Sync and TrySyncWrittenFiles both raise it before the call, so a
// sync that fails is counted too.
long syncs = 0;

int Sync(int fd) {
  ++syncs;
  return SyncData(fd);
}

void RequireOpen(const RecordFile& f, std::string_view operation) {
  if (!IsOpen(f)) Fail(kFileNotOpen, operation, f.name);
}

// The old file is closed before the new name is tried, so an open that fails leaves f closed but
// already carrying the new name for messages. Track then records the entry that Entry(f.fd) finds,
// which the size, sync and name checks below depend on.
void Attach(RecordFile& f, std::string_view name, int flags, std::string_view operation, bool changed,
            const NameOnDisk* found = nullptr) {
  if (IsOpen(f)) Close(f);
  f.name = std::string(name);
  // The entry the name meant (a missing one was just created as given).
  const OpenedFile opened = OpenNamedFile(name, flags, operation, found);
  f.fd = opened.fd;
  Track(f, changed, opened.path, opened.device, opened.inode, opened.size);
}

// Enough for any run of renames another program could make meanwhile.
constexpr int kOpenAttempts = 10;

// F_OFD_SETLK does not wait: a conflict comes back at once as an errno. The braces zero the whole
// struct, which matters for l_pid, since open-file locks demand 0 there. A write lock also needs a
// descriptor open for writing.
int LockWholeFile(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;  // to the end, wherever the end comes to be
  return fcntl(fd, F_OFD_SETLK, &whole) == 0 ? 0 : errno;
}

// Never null, because UseLockCall turns nullptr into LockWholeFile; TryLock calls it unchecked.
LockCall lock_call = LockWholeFile;

}  // namespace

bool IsOpen(const RecordFile& f) { return f.fd >= 0; }

void OpenExisting(RecordFile& f, std::string_view name) { Attach(f, name, O_RDWR, "open", false); }

void OpenForReading(RecordFile& f, std::string_view name) { Attach(f, name, O_RDONLY, "open", false); }

void OpenForReading(RecordFile& f, std::string_view name, const NameOnDisk& found) {
  Attach(f, name, O_RDONLY, "open", false, &found);
}

// A lock taken on a file that has just lost its name to another would guard
// nothing: the name is opened again until it means the locked file.
bool OpenLocked(RecordFile& f, std::string_view name) {
  for (int attempt = 1;; ++attempt) {
    // On a second or later round this closes the file of the round before, and the lock on it goes
    // with it.
    OpenExisting(f, name);
    const LockResult lock = TryLock(f);
    if (lock == LockResult::HeldElsewhere) {
      Close(f);
      return false;
    }
    // The name is looked at only once the lock is held; looked at earlier, it could change hands
    // between the look and the lock. The tenth round takes the file without looking.
    if (lock == LockResult::NoLocks || attempt == kOpenAttempts || StillNamed(*Entry(f.fd)) != Naming::Gone)
      return true;
  }
}

// The emptied file counts as changed: its new length must reach the disk too.
void Create(RecordFile& f, std::string_view name) {
  Attach(f, name, O_RDWR | O_CREAT | O_TRUNC, "create", true);
  // Syncing a file's data does not cover its directory entry, so a new name is made durable
  // separately.
  SyncDirectoryOf(f.name);
}

void CreateLocked(RecordFile& f, std::string_view name) {
  // O_TRUNC is left out because it would empty the file within the open itself, before TryLock can
  // say that another holds it. Nothing has changed yet, hence false.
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
  // Set once the cut has succeeded, so that Flush or Close carries the new length to the disk.
  Entry(f.fd)->changed = true;
  SyncDirectoryOf(f.name);
}

// EINVAL also comes from kernels that do not know open-file locks; ENOLCK
// from network file systems whose lock service is not there.
LockResult TryLock(RecordFile& f) {
  RequireOpen(f, "lock");
  // Only EINTR goes round again; every other result leaves the function.
  for (;;) {
    const int err = lock_call(f.fd);
    if (err == 0) return LockResult::Held;
    switch (err) {
      case EINTR:
        program::CheckSignals();
        continue;
      // POSIX lets a system report a conflicting lock with either of these.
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

void UseNameWatches(bool on) { open_record_files::UseNameWatches(on); }

namespace {

// An odd last byte falls away in the division: 5 bytes are 2 records. From 4294967296 bytes on,
// the count would be 2147483648 or more and is held at 2147483647.
int32_t RecordsIn(off_t bytes) {
  const off_t records = bytes / 2;
  return records > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(records);
}

}  // namespace

int32_t SizeInRecords(RecordFile& f) {
  RequireOpen(f, "size");
  struct stat st {};
  // Asks the descriptor, not the name, so the answer is about the open file even when the name now
  // means another.
  if (fstat(f.fd, &st) != 0) FailErrno(errno, "size", f.name);
  return RecordsIn(st.st_size);
}

int32_t SizeInRecordsAtOpen(RecordFile& f) {
  const OpenRecordFile* entry = IsOpen(f) ? Entry(f.fd) : nullptr;
  // A negative sizeAtOpen means no size to rely on, so the file is asked. A closed f goes the same
  // way and gets its error 103 from SizeInRecords.
  if (entry == nullptr || entry->sizeAtOpen < 0) return SizeInRecords(f);
  return RecordsIn(entry->sizeAtOpen);
}

void Seek(RecordFile& f, int32_t record) {
  RequireOpen(f, "seek");
  // DOS took the offset as an unsigned 32-bit number, so a negative record
  // meant a place about 4 GB on; refusing it keeps the file its size.
  if (record < 0) Fail(kSeekError, "seek", f.name);
  // Widened before doubling: record 1500000000 lies at byte 3000000000, more than an int32_t
  // holds.
  if (lseek(f.fd, static_cast<off_t>(record) * 2, SEEK_SET) < 0) FailErrno(errno, "seek", f.name);
}

int16_t ReadRecord(RecordFile& f) {
  RequireOpen(f, "read");
  unsigned char bytes[2];
  std::size_t got = 0;
  // A read may deliver one byte of the two, so the loop goes on until it has both. In a file of 5
  // bytes, record 2 gets one byte, then 0 at the end, and fails.
  while (got < 2) {
    const ssize_t n = read(f.fd, bytes + got, 2 - got);
    if (n < 0 && program::RetryAfter(errno)) continue;
    if (n < 0) FailErrno(errno, "read", f.name);
    if (n == 0) Fail(kDiskReadError, "read", f.name);
    got += static_cast<std::size_t>(n);
  }
  // The bytes FE FF make 0xFFFE, which the last cast turns into -2.
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

void ReadRecords(RecordFile& f, int32_t first, std::span<int16_t> records) {
  RequireOpen(f, "read");
  if (first < 0) Fail(kSeekError, "seek", f.name);
  // The bytes land directly in the caller's span and are turned into values in place afterwards,
  // so after an error the span may hold raw, partly read data. An empty span reads nothing, but f
  // and first are still checked.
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


void WriteRecord(RecordFile& f, int16_t value) {
  RequireOpen(f, "write");
  // Unsigned, so the shift brings in no sign bits: -2 becomes 0xFFFE and is written as FE FF.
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
  // Returns before MarkWritten, so an empty write does not touch the file's entry.
  if (records.empty()) return;
  // Low byte first on disk, whatever this machine's order.
  std::string bytes(records.size() * 2, '\0');
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto bits = static_cast<uint16_t>(records[i]);
    bytes[2 * i] = static_cast<char>(bits & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(bits >> 8);
  }
  // Comes before the first byte goes out: a file that has lost its name must be refused while
  // nothing is written.
  MarkWritten(f);
  const std::size_t want = bytes.size();
  std::size_t done = 0;
  while (done < want) {
    // After a short write the next call goes on at the first byte not yet taken: with first 10 and
    // 3 bytes done, at byte 23.
    const ssize_t n =
        pwrite(f.fd, bytes.data() + done, want - done, static_cast<off_t>(first) * 2 + static_cast<off_t>(done));
    if (n < 0 && program::RetryAfter(errno)) continue;
    if (n < 0) FailErrno(errno, "write", f.name);
    // Without this, a call that takes nothing would be repeated forever.
    if (n == 0) Fail(kDiskWriteError, "write", f.name);
    done += static_cast<std::size_t>(n);
  }
}

bool StillNamedAsOpened(const RecordFile& f) {
  const OpenRecordFile* entry = IsOpen(f) ? Entry(f.fd) : nullptr;
  return entry != nullptr && StillNamed(*entry) != Naming::Gone;
}

// A closed file answers false, which is what makes Flush do nothing for it.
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

// The first failure ends the round; that file and the ones after it keep their marks for the next
// call.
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
  // Errors are only remembered here and reported at the end, so the descriptor is released and f
  // marked closed whatever fails. The sync must precede Untrack, as the changed mark lives in the
  // entry.
  const int syncError = WrittenSinceSync(f) ? Sync(f.fd) : 0;
  // Once closed, the number can be given to the next file opened, which must not meet this file's
  // entry.
  Untrack(f.fd);
  const int closeResult = close(f.fd);
  // On Linux the descriptor is gone even when close reports EINTR, so that is no error, and a
  // second close could hit another file.
  const int closeError = closeResult != 0 && errno != EINTR ? errno : 0;
  f.fd = -1;
  if (syncError != 0) FailErrno(syncError, "close", f.name);
  if (closeError != 0) FailErrno(closeError, "close", f.name);
}

std::string OpenedPath(const RecordFile& f) {
  const OpenRecordFile* entry = IsOpen(f) ? Entry(f.fd) : nullptr;
  return entry != nullptr ? entry->path : f.name;
}

// CommitPair calls this through Placed, so OpenedPath gives the final name after a temporary has
// been moved into place.
void RenamedOpenFiles(std::string_view from, std::string_view to) {
  for (OpenRecordFile& entry : OpenFiles())
    if (entry.path == from) entry.path = std::string(to);
}

long RecordSyncs() { return syncs; }

}  // namespace dosfile
