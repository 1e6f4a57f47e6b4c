// SPDX-License-Identifier: MIT
// "Create a New Set": a question, a form of four answers, then a new set file
// with a count of 0 for every card and a new info file. The new set is not
// opened; afterwards no set file is open.
#pragma once

// True after CreateSet when the user did not answer Y.
extern bool CreationCancelled;

void CreateSet();
