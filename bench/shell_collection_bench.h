// SPDX-License-Identifier: MIT
// `cardolog status` and `cardolog missing` of a whole directory, `missing`
// and `spares` of the largest set, as whole processes, beside a plain C
// program doing the same.
#pragma once

// False when the figures could not be taken.
bool StatusDirectoryBench();
bool MissingBench();
bool MissingDirectoryBench();
bool SparesBench();
