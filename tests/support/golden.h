// SPDX-License-Identifier: MIT
// Golden files: whole screens as text, kept under tests/golden. Run with
// CARDOLOG_UPDATE_GOLDEN=1 to write them anew, then read the diff.
#pragma once
#include <string>

void ExpectGolden(const std::string& name, const std::string& actual);
