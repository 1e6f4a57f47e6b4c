// SPDX-License-Identifier: MIT
// Files of 2-byte records: 16-bit signed values, low byte first, record n at
// byte 2 × n. There is no buffering: every write goes to the operating system
// at once, so a record shown as written survives the program being killed.
// Durability against a power cut comes from SyncWrittenFiles, which runs
// before the program waits for a key (see services), from Flush and Close.
//
// One writer per file: OpenLocked and CreateLocked hold an exclusive lock on
// the whole file for as long as it stays open. The lock belongs to the open
// file, not to the process, so a second open of the same file in this
// process is refused too, and the kernel drops it when the program ends in
// whatever way, SIGKILL included. On a file system without locks the file is
// used unlocked.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/files/file_names.h"

namespace dosfile {

// A plain record: copying it copies the handle, not the file. Whether it was
// written since its last sync is kept with the open descriptor (see
// WrittenSinceSync), so every copy sees the same answer.
struct RecordFile {
  int fd = -1;
  std::string name;  // as the program named it
};

enum class LockResult {
  Held,           // this open file holds the lock now
  HeldElsewhere,  // another open file holds one: another program, or another open here
  NoLocks,        // the file system cannot lock; the file is used as before
};

bool IsOpen(const RecordFile& f);
// Read and write, standing at record 0. An open f is closed first.
void OpenExisting(RecordFile& f, std::string_view name);
// Read only and without a lock, standing at record 0: for a reader, who sees
// each record whole and a replaced file either old or new. An open f is
// closed first.
void OpenForReading(RecordFile& f, std::string_view name);
// The same, name being found just now as found (FindOnDisk).
void OpenForReading(RecordFile& f, std::string_view name, const NameOnDisk& found);
// OpenExisting and TryLock. False, with f closed again, when another open
// file holds the lock; true when f holds it, or the file system has no locks.
bool OpenLocked(RecordFile& f, std::string_view name);
// Creates or empties the file. An open f is closed first.
void Create(RecordFile& f, std::string_view name);
// Create, with the lock taken before the file is emptied: a file that another
// open file holds locked keeps its records, and that is run-time error 32.
void CreateLocked(RecordFile& f, std::string_view name);
// An exclusive lock over the whole file, however it grows, until f is closed.
LockResult TryLock(RecordFile& f);
// The system call TryLock makes: 0 when the lock is taken, else the errno
// that fcntl(F_OFD_SETLK) gives. A test puts one of its own in place to be
// a file system that locks otherwise; nullptr (and the services' reset)
// brings back the real one.
using LockCall = int (*)(int fd);
void UseLockCall(LockCall call);
// Whether a file's name is watched (inotify) where the file system lets the
// kernel see every change; without, it is looked at before every write, as
// on a network file system. A test turns it off to be one; the services'
// reset turns it on.
void UseNameWatches(bool on);
// Whole records; an odd last byte is not one.
int32_t SizeInRecords(RecordFile& f);
// The same as the open saw it, without looking again: for a reader, to whom
// a moment later is no truer. A file written here since is looked at anew.
int32_t SizeInRecordsAtOpen(RecordFile& f);
// Past the end is allowed (a write there extends the file with zeros
// between); before the start is a seek error (156).
void Seek(RecordFile& f, int32_t record);
// At the position, which then moves on; at or past the end: 100.
int16_t ReadRecord(RecordFile& f);
// First checks that the entry f was opened under still names f: when another
// program has removed it or put another file in its place, nothing is
// written and that is run-time error 2 at f's name.
void WriteRecord(RecordFile& f, int16_t value);
// Record n, read or written in one positioned call (the file position is
// left as it was); errors as Seek and ReadRecord or WriteRecord give them.
int16_t ReadRecordAt(RecordFile& f, int32_t record);
void WriteRecordAt(RecordFile& f, int32_t record, int16_t value);
// The records from record first on, in one positioned write (the file
// position is left as it was); errors as WriteRecordAt gives them.
void WriteRecordsAt(RecordFile& f, int32_t first, std::span<const int16_t> records);
// count records from record first on, with one positioned read (the file
// position is left as it was); a file that ends before them is the same
// error as ReadRecord at the end.
void ReadRecords(RecordFile& f, int32_t first, std::span<int16_t> records);
// Whether the entry f was opened under still names the file f has open: a
// reader beside a replacement checks that what it read is still the file.
// A look that fails for another reason than a missing entry proves nothing
// and counts as yes.
bool StillNamedAsOpened(const RecordFile& f);
// Written (or created) since its last sync.
bool WrittenSinceSync(const RecordFile& f);
// fdatasync if written since its last sync; nothing for a closed file.
void Flush(RecordFile& f);
// Flush for every open record file; a failure is run-time error "flush NAME".
void SyncWrittenFiles();
// The same, for where nothing may throw: false when a sync failed, whose
// file stays written-since-sync for SyncWrittenFiles to report.
bool TrySyncWrittenFiles() noexcept;
// Flush, then close; f is no longer open, even when that fails.
void Close(RecordFile& f);

// The entry f's name meant when it was opened (see file_names.h), which
// renames of this program's own follow.
std::string OpenedPath(const RecordFile& f);

// The open record files that were opened under the name `from` now have the
// name `to` (this program renamed them).
void RenamedOpenFiles(std::string_view from, std::string_view to);

// The fdatasync calls made on record files so far, for tests and benches.
long RecordSyncs();

}  // namespace dosfile
