// SPDX-License-Identifier: MIT
// "Add Cards to Set(s)": typed card numbers sorted into sets, each verdict on
// the line of its number, each filed card written to the set file before the
// next prompt.
#pragma once

void AddCards();
