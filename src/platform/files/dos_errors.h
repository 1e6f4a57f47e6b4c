// SPDX-License-Identifier: MIT
// The error numbers that a failed file operation ends the program with: the
// codes DOS and its run-time library reported, translated from errno.
#pragma once

namespace dosfile {

// Run-time errors that come from the library itself rather than from errno.
constexpr int kDiskReadError = 100;   // a read at or past the end of the file
constexpr int kDiskWriteError = 101;  // fewer bytes written than asked (disk full)
constexpr int kFileNotOpen = 103;
constexpr int kNotOpenForInput = 104;
constexpr int kNotOpenForOutput = 105;
constexpr int kSeekError = 156;
// DOS: the file is open elsewhere in a way that excludes this use.
constexpr int kSharingViolation = 32;

// Maps an errno value to the DOS error code the program reports. An errno
// without a DOS counterpart is 162, the DOS "general failure".
int DosErrorFromErrno(int err);

}  // namespace dosfile
