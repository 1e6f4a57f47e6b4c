// SPDX-License-Identifier: MIT
// The system's own globals (window stack, menu state, ...) back to their
// start values, without touching the platform. Tests start every case here.
#pragma once

void ResetSystemState();
