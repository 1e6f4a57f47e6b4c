// SPDX-License-Identifier: MIT
// `cardolog status` of a whole directory, `cardolog missing` and
// `cardolog spares` of the largest set, as whole processes, beside a plain C
// program doing the same.
#pragma once

// False when the figures could not be taken.
bool StatusDirectoryBench();
bool MissingBench();
bool SparesBench();
