// SPDX-License-Identifier: MIT
// "Change Size of Open Set": the open set copied to a new number of cards
// through BaseName.NEW, which then takes the place of the set file.
#pragma once

void ChangeSetSize();
