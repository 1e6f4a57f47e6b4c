// SPDX-License-Identifier: MIT
// Every call is retried after EINTR: the signal handlers only note a signal
// (program.h), so an interrupted call has not failed, unless the signal is
// one that ends the program.
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_errors.h"
#include "platform/file_names.h"
#include "platform/program.h"

namespace dosfile {

// Wraps POSIX file calls so that a failed open or write ends the program with a DOS code and a
// place such as "write NAME". FailErrno translates an errno and passes it to Fail, which does the
// ending. SyncData instead returns its errno and leaves the decision to the caller.
void Fail(int code, std::string_view operation, std::string_view name) {
  std::string place(operation);
  if (!name.empty()) place += " " + std::string(name);
  program::RunError(code, place);
}

void FailErrno(int err, std::string_view operation, std::string_view name) {
  Fail(DosErrorFromErrno(err), operation, name);
}

int OpenNamed(std::string_view name, int flags, std::string_view operation) {
  const NameOnDisk file = FindOnDisk(name);
  // A name that could not be resolved has no path to open, so this comes before the open.
  if (file.dosError != 0) Fail(file.dosError, operation, name);
  int fd;
  do {
    fd = open(file.path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && program::RetryAfter(errno));
  if (fd < 0) FailErrno(errno, operation, name);
  struct stat st {};
  // Opening a directory for reading succeeds, so the kind has to be checked on the descriptor.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    Fail(5, operation, name);
  }
  return fd;
}

void WriteAll(int fd, std::string_view bytes, std::string_view name) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && program::RetryAfter(errno)) continue;
    if (n < 0) FailErrno(errno, "write", name);
    if (n == 0) Fail(kDiskWriteError, "write", name);
    // A short write is no failure: the next round goes on with the bytes that are left.
    done += static_cast<std::size_t>(n);
  }
}

int SyncData(int fd) {
  int result;
  do {
    result = fdatasync(fd);
  } while (result != 0 && program::RetryAfter(errno));
  // errno means something only after a failed call, so success is tested first.
  if (result == 0 || errno == EINVAL || errno == EROFS) return 0;
  return errno;
}

void SyncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // The slash is kept, so "/a" gives "/" and not an empty path.
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace dosfile
