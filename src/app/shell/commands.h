// SPDX-License-Identifier: MIT
// The collection from the shell: status, add, print and export as commands
// that never touch the terminal (a table of them, one file each, see
// shell/contract.h). They open the set by LoadSet's own opening (add with
// its lock; the readers read-only and without it), file by the same rule,
// print the same report pages through the printer channel pointed at
// standard output and write the same card list, so that no rule exists twice.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Whether the word names a command (the first argument of the program).
bool IsShellCommand(std::string_view word);

// Runs the command with its arguments (the command's name first) and returns
// the exit status (shell/contract.h): 0, 64 for a usage error, 65 when add
// refused a number, 74 when standard output failed, 75 when the set is open
// in another CARDOLOG, a run-time error's DOS code.
int RunShellCommand(const std::vector<std::string>& args);

// The usage lines of the commands, for --help.
std::string ShellCommandUsage();
