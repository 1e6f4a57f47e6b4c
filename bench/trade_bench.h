// SPDX-License-Identifier: MIT
// The trading commands as whole processes: match against the largest set's
// spares, import of a 32767-card list, each
// beside the plain C program doing the same work.
#pragma once

// False when the figures could not be taken.
bool MatchBench();
bool ImportBench();
