// SPDX-License-Identifier: MIT
// A full inventory report of a large set, beside the bare reads it rests on.
#pragma once

// False when the figures could not be taken.
bool InventoryBench();
