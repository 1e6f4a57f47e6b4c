// SPDX-License-Identifier: MIT
// The one conversion of typed text (and of the info file's second line) into
// a number. Strict: the text is a whole number from its first non-blank
// character to its last, or the result is 0.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// 0 after a conversion that took the whole text, otherwise the 1-based
// position of the first character not accepted (just past the end when the
// text ended where a digit was needed). Set by every ParseNumber.
extern int16_t ParseError;

// Leading blanks (character 32 only), an optional + or -, then decimal digits
// up to 2147483647 or "$" and hexadecimal digits of at most 32 significant
// bits, taken as signed ("$FFFFFFFF" is -1).
int32_t ParseNumber(std::string_view text);

// The text without the blanks and tabs at either end.
std::string_view WithoutBlanksAround(std::string_view text);

// The one rule for a typed card number, on every screen and in every
// command: the line is entirely a number once the blanks and tabs at either
// end are gone. Nothing for any other line, an empty one included, so that
// a slip of the keyboard ("1O", "7,") is never taken as card 0.
std::optional<int32_t> TypedNumber(std::string_view line);
