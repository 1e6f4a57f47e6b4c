// SPDX-License-Identifier: MIT
#pragma once

constexpr const char* kVersion = "2.01";
