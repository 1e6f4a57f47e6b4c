// SPDX-License-Identifier: MIT
// The Information menu's three read-only screens: the version, where
// collectors talk about the program, and how to reach the project. Each waits
// for one key and closes; what stays behind is the console colours (white on
// blue after the first two, yellow on blue after the support screen).
#pragma once

void ShowVersionInfo();
void ShowEchoInfo();
void ShowSupportInfo();
