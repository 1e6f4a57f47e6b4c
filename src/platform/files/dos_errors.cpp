// SPDX-License-Identifier: MIT
// Several errno values share one DOS code: DOS knew fewer ways to fail, and a
// user of the original saw only these numbers.
#include "platform/files/dos_errors.h"

#include <cerrno>

namespace dosfile {
namespace {

struct ErrnoCode {
  int err;
  int code;
};

constexpr ErrnoCode kTable[] = {
    {ENOENT, kFileNotFound},
    {ENOTDIR, kPathNotFound},
    {ENAMETOOLONG, kPathNotFound},
    {ELOOP, kPathNotFound},
    {EMFILE, kTooManyOpenFiles},
    {ENFILE, kTooManyOpenFiles},
    {EACCES, kAccessDenied},
    {EPERM, kAccessDenied},
    {EISDIR, kAccessDenied},
    {EEXIST, kAccessDenied},
    {ENOTEMPTY, kAccessDenied},
    {EBUSY, kAccessDenied},
    {ETXTBSY, kAccessDenied},
    {EBADF, kInvalidHandle},
    {ENOMEM, kNotEnoughMemory},
    {EINVAL, kInvalidFunction},
    {ENOSYS, kInvalidFunction},
    {EOPNOTSUPP, kInvalidFunction},
    {EXDEV, kNotSameDevice},
    {ENOSPC, kDiskWriteError},
    {EDQUOT, kDiskWriteError},
    {EFBIG, kDiskWriteError},
    {EROFS, kWriteProtected},
    {ENXIO, kDriveNotReady},
    {ENODEV, kDriveNotReady},
    {ENOMEDIUM, kDriveNotReady},
    {ESPIPE, kSeekError},
    {EIO, kGeneralFailure},
};

}  // namespace

int DosErrorFromErrno(int err) {
  for (const ErrnoCode& entry : kTable) {
    if (entry.err == err) return entry.code;
  }
  return kGeneralFailure;
}

}  // namespace dosfile
