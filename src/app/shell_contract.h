// SPDX-License-Identifier: MIT
// What the shell commands share: their exit statuses, the one writer of
// standard output, the set's texts as a terminal or a pipe may receive them,
// the opening of SET, and the record every command of the table is.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The exit statuses the commands add to a run-time error's DOS code.
inline constexpr int kDone = 0;
inline constexpr int kUsage = 2;
inline constexpr int kRefused = 3;
inline constexpr int kOpenElsewhere = 4;

// One command of the shell: `cardolog NAME OPERANDS...`.
struct Command {
  const char* name;
  const char* usage;    // the operands' synopsis, after the name
  const char* summary;  // one line, beside the usage in the list of commands
  const char* help;     // what --help says besides the usage: operands, options
  // Runs with the operands (what follows the name) and returns the exit status.
  int (*run)(const std::vector<std::string>& operands);
};

// The commands, one file each.
extern const Command kStatusCommand;
extern const Command kAddCommand;
extern const Command kPrintCommand;
extern const Command kExportCommand;

// Standard output takes everything or the command has failed.
void Out(std::string_view bytes);
// A set's own text (code page 437) as UTF-8, controls escaped.
std::string Utf8Text(std::string_view text);
// Opens the set SET names; false (after saying so on stderr) when another
// CARDOLOG has it.
bool OpenTheSet(std::string_view set);
// Says why the command line is wrong, then the usage; the exit status.
int Usage(const std::string& why);

}  // namespace shell
