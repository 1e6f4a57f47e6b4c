// SPDX-License-Identifier: MIT
// The descriptor calls that record files, text files and the operations by
// name share, each ending the program with the DOS error number on failure.
#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>

namespace dosfile {

struct NameOnDisk;

// "Runtime error CODE at OPERATION NAME", with err's text (when err is not 0)
// as the reason of the line on stderr. A hidden file being written anew is
// named as the file it replaces (known_names.h). FailErrno gives the DOS
// code of err.
[[noreturn]] void Fail(int code, std::string_view operation, std::string_view name, int err = 0);
[[noreturn]] void FailErrno(int err, std::string_view operation, std::string_view name);
// Run-time error 3 for a name whose directory is missing, 2 for a missing file.
void FailUnlessFound(const NameOnDisk& file, std::string_view operation, std::string_view name);

// A descriptor for the file a DOS-style name means (see file_names.h). With
// O_CREAT in flags a missing file is created under the name as given; a
// hidden file being written anew (known_names.h) is always created new
// (O_EXCL, O_NOFOLLOW): an existing entry of its name is access denied (5). Only a
// regular file (or a link to one) is a file: a directory, FIFO, socket or
// device is access denied (5), at once, without waiting for a FIFO's other
// end. The printer, which may be a device, does not come through here.
int OpenNamed(std::string_view name, int flags, std::string_view operation, const NameOnDisk* found = nullptr);
// The same, with the entry the name meant and what the file was when opened,
// as the open's own look at it found them.
struct OpenedFile {
  int fd = -1;
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;  // as the open's own fstat saw it
};
// found, where given, is what FindOnDisk(name) has just said: it is not
// looked for again. missing, where given, is set instead of failing when
// there is no such entry (fd -1).
OpenedFile OpenNamedFile(std::string_view name, int flags, std::string_view operation,
                         const NameOnDisk* found = nullptr, bool* missing = nullptr);

// Ends the program as opening the existing file for writing would (5 for a
// read-only one); the file itself is not changed.
void CheckWritable(std::string_view name, std::string_view operation);

// All of bytes at the descriptor's position; a write that stops short is
// disk full (101).
void WriteAll(int fd, std::string_view bytes, std::string_view name);

// fdatasync; 0 or the errno. A descriptor that cannot be synchronised (a
// device) counts as synchronised.
int SyncData(int fd);
// One fdatasync, for where nothing may throw: an interrupted one is EINTR,
// where SyncData would try again (and end the program on a noted signal).
int SyncDataOnce(int fd) noexcept;

// Makes a new, removed or renamed entry of path's directory durable. A
// failure is a run-time error at "sync directory DIRECTORY".
void SyncDirectoryOf(const std::string& path);

}  // namespace dosfile
