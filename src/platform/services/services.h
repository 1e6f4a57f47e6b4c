// SPDX-License-Identifier: MIT
// Brings every platform service to its power-on state, and starts the
// machine with them so.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "platform/terminal/screenless.h"

namespace services {

void Reset(bool monochrome, std::size_t heapBudget);

// The real terminal taken over; a message when it cannot be.
std::optional<std::string> StartTerminal();
// The screenless machine of the tests and the shell commands.
void StartScreenless(const screenless::Options& options = {});

}  // namespace services
