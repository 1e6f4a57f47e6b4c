// SPDX-License-Identifier: MIT
#include "platform/end_line.h"

#include "platform/printable.h"

namespace end_line {

// Joins message and reason: "M" and "R" give "cardolog: M (R)", without the brackets when the
// reason is empty.
std::string For(const program::ProgramEnd& end) {
  if (end.message.empty()) return {};
  const std::string text = end.reason.empty() ? end.message : end.message + " (" + end.reason + ")";
  return "cardolog: " + printable::Escaped(text) + "\n";
}

}  // namespace end_line
