// SPDX-License-Identifier: MIT
// The one table of DOS codes: what a failed call or the run-time library
// reported, and so what a run-time error names and ends the program with.
#pragma once

namespace dos_codes {

// DOS's own codes.
constexpr int kNoError = 0;
constexpr int kInvalidFunction = 1;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidHandle = 6;
constexpr int kNotEnoughMemory = 8;
constexpr int kNotSameDevice = 17;
constexpr int kNoMoreFiles = 18;
// The file is open elsewhere in a way that excludes this use.
constexpr int kSharingViolation = 32;
// The run-time library's own.
constexpr int kDiskReadError = 100;   // a read at or past the end of the file
constexpr int kDiskWriteError = 101;  // fewer bytes written than asked (disk full)
constexpr int kFileNotOpen = 103;
constexpr int kNotOpenForInput = 104;
constexpr int kNotOpenForOutput = 105;
// Critical errors, as the run-time library numbers them.
constexpr int kWriteProtected = 150;
constexpr int kDriveNotReady = 152;
constexpr int kSeekError = 156;
constexpr int kWriteFault = 160;
constexpr int kGeneralFailure = 162;
constexpr int kHeapOverflow = 203;  // the heap cannot supply a block

}  // namespace dos_codes
