// SPDX-License-Identifier: MIT
// Every call is retried after EINTR: the signal handlers only note a signal
// (program.h), so an interrupted call has not failed, unless the signal is
// one that ends the program.
#include "platform/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/descriptor.h"
#include "platform/files/dos_errors.h"
#include "platform/files/file_names.h"
#include "platform/files/known_names.h"
#include "platform/program.h"

namespace dosfile {

void Fail(int code, std::string_view operation, std::string_view name, int err) {
  std::string place(operation);
  if (!name.empty()) place.append(" ").append(KnownName(name));
  program::RunError(code, place, err != 0 ? std::strerror(err) : "");
}

void FailErrno(int err, std::string_view operation, std::string_view name) {
  Fail(DosErrorFromErrno(err), operation, name, err);
}

void FailUnlessFound(const NameOnDisk& file, std::string_view operation, std::string_view name) {
  if (file.dosError != 0) Fail(file.dosError, operation, name, file.systemError);
  if (!file.exists) Fail(kFileNotFound, operation, name, ENOENT);
}

OpenedFile OpenNamedFile(std::string_view name, int flags, std::string_view operation, const NameOnDisk* found,
                         bool* missing) {
  // A file being written anew is made here and now, under its own name: an
  // entry planted there (a link to another file) is never followed or emptied.
  const bool hidden = (flags & O_CREAT) != 0 && IsHidden(name);
  if (hidden) flags = (flags & ~O_TRUNC) | O_EXCL | O_NOFOLLOW;
  const NameOnDisk file = hidden ? NameOnDisk{std::string(name), false} : found != nullptr ? *found : FindOnDisk(name);
  if (file.dosError != 0) Fail(file.dosError, operation, name, file.systemError);
  // Without O_NONBLOCK a FIFO would wait in open() for its other end, for
  // good; with it, it opens at once and is refused below like any non-file.
  int fd;
  do {
    fd = open(file.path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  } while (fd < 0 && program::RetryAfter(errno));
  // ENXIO: a FIFO opened for writing that has no reader, or a socket.
  if (fd < 0 && errno == ENXIO) Fail(kAccessDenied, operation, name, ENXIO);
  if (fd < 0 && errno == ENOENT && missing != nullptr) {
    *missing = true;
    return {};
  }
  if (fd < 0) FailErrno(errno, operation, name);
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    FailErrno(err, operation, name);
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    Fail(kAccessDenied, operation, name);
  }
  // The kept descriptor blocks as usual. F_SETFL sets the status flags
  // (O_APPEND, O_NONBLOCK ...) whole, and these are the ones it was opened
  // with, so no F_GETFL is needed to keep the others.
  if (fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int err = errno;
    close(fd);
    FailErrno(err, operation, name);
  }
  return {fd, file.path, st.st_dev, st.st_ino, st.st_size};
}

int OpenNamed(std::string_view name, int flags, std::string_view operation, const NameOnDisk* found) {
  return OpenNamedFile(name, flags, operation, found).fd;
}

void CheckWritable(std::string_view name, std::string_view operation) {
  close(OpenNamed(name, O_WRONLY, operation));
}

void WriteAll(int fd, std::string_view bytes, std::string_view name) {
  const int err = descriptor::WriteAll(fd, bytes);
  if (err == descriptor::kNothingTaken) Fail(kDiskWriteError, "write", name);
  if (err != 0) FailErrno(err, "write", name);
}

namespace {

// A file system that cannot sync (EINVAL) or is read-only holds nothing a
// sync could add.
int SyncResult(int result) { return result == 0 || errno == EINVAL || errno == EROFS ? 0 : errno; }

}  // namespace

int SyncData(int fd) {
  int result;
  do {
    result = fdatasync(fd);
  } while (result != 0 && program::RetryAfter(errno));
  return SyncResult(result);
}

int SyncDataOnce(int fd) noexcept { return SyncResult(fdatasync(fd)); }

// EINVAL is a file system that cannot synchronise a directory: nothing is
// lost that it could have kept.
void SyncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd;
  do {
    fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && program::RetryAfter(errno));
  if (fd < 0) FailErrno(errno, "sync directory", directory);
  int result;
  do {
    result = fsync(fd);
  } while (result != 0 && program::RetryAfter(errno));
  const int err = result == 0 || errno == EINVAL ? 0 : errno;
  close(fd);
  if (err != 0) FailErrno(err, "sync directory", directory);
}

}  // namespace dosfile
