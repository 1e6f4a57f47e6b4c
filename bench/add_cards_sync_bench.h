// SPDX-License-Identifier: MIT
// What a sync at every wait for a key costs AddCards, beside the same cards
// typed ahead and beside the disk's own pwrite + fdatasync.
#pragma once

// False when the figures could not be taken.
bool AddCardsSyncBench();
