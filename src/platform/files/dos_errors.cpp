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
    {ENOENT, 2},         // file not found
    {ENOTDIR, 3},        // path not found
    {ENAMETOOLONG, 3},   //
    {ELOOP, 3},          //
    {EMFILE, 4},         // too many open files
    {ENFILE, 4},         //
    {EACCES, 5},         // access denied
    {EPERM, 5},          //
    {EISDIR, 5},         //
    {EEXIST, 5},         //
    {ENOTEMPTY, 5},      //
    {EBUSY, 5},          //
    {ETXTBSY, 5},        //
    {EBADF, 6},          // invalid file handle
    {ENOMEM, 8},         // not enough memory
    {EINVAL, 1},         // invalid function
    {ENOSYS, 1},         //
    {EOPNOTSUPP, 1},     //
    {EXDEV, 17},         // not the same device
    {ENOSPC, kDiskWriteError},
    {EDQUOT, kDiskWriteError},
    {EFBIG, kDiskWriteError},
    {EROFS, 150},        // write-protected medium
    {ENXIO, 152},        // drive not ready
    {ENODEV, 152},       //
    {ENOMEDIUM, 152},    //
    {ESPIPE, kSeekError},
    {EIO, 162},          // general failure
};

}  // namespace

int DosErrorFromErrno(int err) {
  for (const ErrnoCode& entry : kTable) {
    if (entry.err == err) return entry.code;
  }
  return 162;
}

}  // namespace dosfile
