// SPDX-License-Identifier: MIT
// Cards per second through AddCards, beside the bare record I/O it rests on.
#pragma once

// False when the figures could not be taken.
bool AddCardsBench();
