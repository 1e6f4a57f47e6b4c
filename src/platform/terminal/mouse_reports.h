// SPDX-License-Identifier: MIT
// Mouse reports, in the old X10 form (ESC [ M and three raw bytes) and in
// the SGR form (ESC [ < b;x;y M or m).
#pragma once
#include <optional>
#include <string_view>

#include "platform/terminal/key_sequences.h"

namespace mouse_reports {

// The report a whole sequence is; nullopt for any other sequence.
std::optional<key_sequences::MouseReport> Decode(std::string_view sequence);

}  // namespace mouse_reports
