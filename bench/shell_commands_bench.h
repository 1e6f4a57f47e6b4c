// SPDX-License-Identifier: MIT
// The shell commands as whole processes, each beside plain C doing the same
// work on the same files (bare_shell_commands.c), and the start-up of
// `cardolog --version` beside the bare program's and dialog's.
#pragma once

// False when the figures could not be taken.
bool ShellCommandsBench();
