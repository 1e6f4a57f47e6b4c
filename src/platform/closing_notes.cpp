// SPDX-License-Identifier: MIT
#include "platform/closing_notes.h"

#include <utility>

namespace closing_notes {
namespace {
// Gathers newline-ended lines in one string, shared by all callers until Reset empties it.
std::string lines;
}

void Add(std::string line) { lines += std::move(line) + "\n"; }

std::string Text() { return lines; }

void Reset() { lines.clear(); }

}  // namespace closing_notes
