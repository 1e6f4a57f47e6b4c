// SPDX-License-Identifier: MIT
#include "platform/files/working_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/dos_errors.h"

namespace dosfile {

// A missing directory is "path not found", not the "file not found" that
// ENOENT means for a file.
DirectoryChange ChangeDirectory(std::string_view path) {
  const std::string name(path);
  int result;
  do {
    result = chdir(name.c_str());
  } while (result != 0 && errno == EINTR);
  if (result == 0) return {};
  const int err = errno;
  return {err == ENOENT || err == ENOTDIR ? kPathNotFound : DosErrorFromErrno(err), std::strerror(err)};
}

}  // namespace dosfile
