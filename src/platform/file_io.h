// SPDX-License-Identifier: MIT
// The descriptor calls that record files, text files and the operations by
// name share, each ending the program with the DOS error number on failure.
#pragma once
#include <string>
#include <string_view>

namespace dosfile {

// "Runtime error CODE at OPERATION NAME".
[[noreturn]] void Fail(int code, std::string_view operation, std::string_view name);
[[noreturn]] void FailErrno(int err, std::string_view operation, std::string_view name);

// A descriptor for the file a DOS-style name means (see file_names.h). With
// O_CREAT in flags a missing file is created under the name as given. A
// directory is not a file: opening one is access denied (5).
int OpenNamed(std::string_view name, int flags, std::string_view operation);

// All of bytes at the descriptor's position; a write that stops short is
// disk full (101).
void WriteAll(int fd, std::string_view bytes, std::string_view name);

// fdatasync; 0 or the errno. A descriptor that cannot be synchronised (a
// device) counts as synchronised.
int SyncData(int fd);

// Makes a new, removed or renamed entry of path's directory durable. A
// failure is a run-time error at "sync directory DIRECTORY".
void SyncDirectoryOf(const std::string& path);

}  // namespace dosfile
