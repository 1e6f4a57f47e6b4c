// SPDX-License-Identifier: MIT
// `cardolog status` of a whole directory and `cardolog missing` of the
// largest set, as whole processes, beside a plain C program doing the same.
#pragma once

// False when the figures could not be taken.
bool StatusDirectoryBench();
bool MissingBench();
