// SPDX-License-Identifier: MIT
// "Change No. of Sets to Complete": a new number of sets (1 to 99) for the
// open set, written as the info file's second line.
#pragma once

void ChangeSetsToComplete();
