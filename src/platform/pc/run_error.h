// SPDX-License-Identifier: MIT
// The run-time error's line on the console, where the program was writing
// when it failed.
#pragma once
#include <string_view>

namespace run_error {

// The head, then the place (which may hold a file name) as glyphs, then the
// line's end; for program::SayRunErrorsWith.
void WriteLine(std::string_view head, std::string_view place);

}  // namespace run_error
