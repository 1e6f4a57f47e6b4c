// SPDX-License-Identifier: MIT
// The look at a set file's name when another program changes its names
// during a run of `cardolog add`, beside bare C.
#pragma once

// False when the figures could not be taken.
bool NameChangeBench();
