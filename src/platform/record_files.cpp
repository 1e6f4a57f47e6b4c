// SPDX-License-Identifier: MIT
// Every operation but Flush on a file that is not open is run-time error 103.
#include "platform/record_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/dos_errors.h"
#include "platform/file_io.h"
#include "platform/program.h"

namespace dosfile {
namespace {

void RequireOpen(const RecordFile& f, std::string_view operation) {
  if (!IsOpen(f)) Fail(kFileNotOpen, operation, f.name);
}

void Attach(RecordFile& f, std::string_view name, int flags, std::string_view operation, bool changed) {
  if (IsOpen(f)) Close(f);
  f.name = std::string(name);
  f.fd = OpenNamed(name, flags, operation);
  f.changed = changed;
}

}  // namespace

bool IsOpen(const RecordFile& f) { return f.fd >= 0; }

void OpenExisting(RecordFile& f, std::string_view name) { Attach(f, name, O_RDWR, "open", false); }

// The emptied file counts as changed: its new length must reach the disk too.
void Create(RecordFile& f, std::string_view name) {
  Attach(f, name, O_RDWR | O_CREAT | O_TRUNC, "create", true);
  SyncDirectoryOf(f.name);
}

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

void WriteRecord(RecordFile& f, int16_t value) {
  RequireOpen(f, "write");
  const auto bits = static_cast<uint16_t>(value);
  const char bytes[2] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
  f.changed = true;
  WriteAll(f.fd, std::string_view(bytes, 2), f.name);
}

void Flush(RecordFile& f) {
  if (!IsOpen(f) || !f.changed) return;
  const int err = SyncData(f.fd);
  if (err != 0) FailErrno(err, "flush", f.name);
  f.changed = false;
}

void Close(RecordFile& f) {
  RequireOpen(f, "close");
  const int syncError = f.changed ? SyncData(f.fd) : 0;
  const int closeResult = close(f.fd);
  const int closeError = closeResult != 0 && errno != EINTR ? errno : 0;
  f.fd = -1;
  f.changed = false;
  if (syncError != 0) FailErrno(syncError, "close", f.name);
  if (closeError != 0) FailErrno(closeError, "close", f.name);
}

}  // namespace dosfile
