// SPDX-License-Identifier: MIT
// The trading commands as whole processes: spares and match of the largest
// set, import of a 32767-card list, each
// beside the plain C program doing the same work.
#pragma once

// False when the figures could not be taken.
bool SparesBench();
bool MatchBench();
bool ImportBench();
