// SPDX-License-Identifier: MIT
// The error numbers that a failed file operation ends the program with: the
// codes DOS and its run-time library reported, translated from errno.
#pragma once

#include "platform/dos_codes.h"

namespace dosfile {

using namespace dos_codes;

// Maps an errno value to the DOS error code the program reports. An errno
// without a DOS counterpart is kGeneralFailure.
int DosErrorFromErrno(int err);

}  // namespace dosfile
