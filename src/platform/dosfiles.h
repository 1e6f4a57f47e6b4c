// SPDX-License-Identifier: MIT
// Files as the program expects them from DOS: record files, text files and
// the operations by name, with case-insensitive names and every failure
// ending the program through program::RunError with its DOS error number.
#pragma once

#include "platform/dos_errors.h"
#include "platform/file_names.h"
#include "platform/record_files.h"
#include "platform/text_files.h"
