// SPDX-License-Identifier: MIT
// Files as the program expects them from DOS: record files, text files and
// the operations by name, with case-insensitive names and every failure
// ending the program through program::RunError with its DOS error number.
// Every header of namespace dosfile, gathered here.
#pragma once

#include "platform/files/dos_errors.h"
#include "platform/files/file_io.h"
#include "platform/files/file_names.h"
#include "platform/files/file_replacement.h"
#include "platform/files/known_names.h"
#include "platform/files/pair_replacement.h"
#include "platform/files/record_files.h"
#include "platform/files/text_files.h"
#include "platform/files/working_directory.h"
