// SPDX-License-Identifier: MIT
// The error window of the set files: why an operation on a set cannot go on,
// then "Press a key.". It closes again before it returns.
#pragma once
#include <string_view>

// The two lines on interior rows 2 and 3; waits for one whole key.
void ShowSetError(std::string_view first, std::string_view second);
