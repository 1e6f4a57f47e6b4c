// SPDX-License-Identifier: MIT
#include "platform/files/dos_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Checks the mapping from errno to DOS error codes, where several errnos may share a code (EACCES,
// EPERM, EISDIR and EEXIST all give 5) and one without a counterpart falls back to 162, as EIO
// does.
TEST(DosErrorFromErrno, MapsTheFailuresOfFileOperations) {
  const struct {
    int err;
    int code;
  } kCases[] = {
      {ENOENT, 2},   {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {EMFILE, 4}, {ENFILE, 4},
      {EACCES, 5},   {EPERM, 5},    {EISDIR, 5},       {EEXIST, 5}, {EBADF, 6},
      {ENOMEM, 8},   {EXDEV, 17},   {ENOSPC, 101},     {EDQUOT, 101}, {EFBIG, 101},
      {EROFS, 150},  {ENXIO, 152},  {ESPIPE, 156},     {EIO, 162},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(dosfile::DosErrorFromErrno(c.err), c.code) << "errno " << c.err;
  }
}

TEST(DosErrorFromErrno, AnErrnoWithoutDosCounterpartIsGeneralFailure) {
  EXPECT_EQ(dosfile::DosErrorFromErrno(EPROTO), 162);
  // Even 0, no error at all, takes the fallback.
  EXPECT_EQ(dosfile::DosErrorFromErrno(0), 162);
}

}  // namespace
