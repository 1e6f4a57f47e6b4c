// SPDX-License-Identifier: MIT
// "Export Card List": the card list of the open set as the text file
// BaseName.TXT, a line per card with a three-character cell per set to
// complete: "X  " where that set holds the card, three blanks where it does not.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The card column: the number, six blanks, and two more after one digit or
// one more after two, so that numbers of up to three digits take 9 characters.
std::string CardColumn(int32_t card);

// Every line of the card list (without its line end), in order; progress
// hears of each card before its line.
void WriteCardList(const std::function<void(std::string_view)>& line, const std::function<void(int32_t)>& progress);

void ExportCardList();
