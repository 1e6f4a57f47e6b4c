// SPDX-License-Identifier: MIT
// Every text variable of the system has a maximum length; a longer value,
// assigned or typed, is cut to it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

inline std::string Cut(std::string_view text, std::size_t maxLength) {
  return std::string(text.substr(0, maxLength));
}

// Plain decimal: shortest form, a minus sign when negative.
inline std::string Decimal(long long value) { return std::to_string(value); }
