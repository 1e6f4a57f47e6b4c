// SPDX-License-Identifier: MIT
// Lines for stderr once the terminal is given back at the end of the run:
// what the program left undone or let go on its own, and why (a spooler left
// to finish, a title skipped for a font that could not be read). Said once.
#pragma once
#include <string>

namespace closing_notes {

// One line, without its line end.
void Add(std::string line);
// Every line added, each with its line end, in order.
std::string Text();
void Reset();

}  // namespace closing_notes
