// SPDX-License-Identifier: MIT
// The guard of every operation on the open set: with no set file open it
// says so in an error window, waits for a key and refuses the operation, so
// the set file is never touched.
#pragma once

// True when a set file is open; otherwise the error window, and false.
bool RequireOpenSet();
