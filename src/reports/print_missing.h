// SPDX-License-Identifier: MIT
// "Print List of All MISSING Cards": one page per set to complete, listing the cards it lacks.
#pragma once

void PrintMissing();
