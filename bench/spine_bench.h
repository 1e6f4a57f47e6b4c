// SPDX-License-Identifier: MIT
// The spine's figures: terminal bytes, MenuSelect key cost, start-up times.
#pragma once

// False when the figures could not be taken.
bool SpineBench();
