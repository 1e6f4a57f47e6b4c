// SPDX-License-Identifier: MIT
// Brings every platform service to its power-on state.
#pragma once
#include <cstddef>

namespace platform {

void ResetServices(bool monochrome, std::size_t heapBudget);

}  // namespace platform
