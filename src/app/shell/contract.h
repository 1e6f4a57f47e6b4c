// SPDX-License-Identifier: MIT
// What the shell commands share: their exit statuses, the one writer of
// standard output, the set's texts as a terminal or a pipe may receive them,
// the opening of SET, and the record every command of the table is.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The exit statuses the program adds to a run-time error's DOS code (2, 3,
// 5, 100, 101, ...) and to 128 + N for signal N, as sysexits.h names them.
inline constexpr int kDone = 0;
inline constexpr int kUsage = 64;         // an unknown command or option, a missing argument
inline constexpr int kRefused = 65;       // add, give, remove: some numbers refused, the others taken; import: a line refused
inline constexpr int kNoInput = 66;       // a FILE of input could not be opened or read
inline constexpr int kNoTerminal = 69;    // the screens need a usable terminal
inline constexpr int kOutputFailed = 74;  // standard output could not be written (or input read)
inline constexpr int kSetBusy = 75;       // the set is open in another CARDOLOG: try again later
inline constexpr int kCannotCreate = 73;   // create: a set of that name exists

// One command of the shell: `cardolog NAME OPERANDS...`.
struct Command {
  const char* name;
  const char* usage;    // the operands' synopsis, after the name
  const char* summary;  // one line, beside the usage in the list of commands
  const char* help;     // what --help says besides the usage: operands, options
  // The long options (words from "--" on) it takes besides --help, each
  // followed by a blank: "--dry-run --json ". Any other is a usage error.
  const char* options;
  // Runs with the operands (what follows the name) and returns the exit status.
  int (*run)(const std::vector<std::string>& operands);
};

// The commands, one file each.
extern const Command kStatusCommand;
extern const Command kAddCommand;
extern const Command kPrintCommand;
extern const Command kExportCommand;
extern const Command kMissingCommand;
extern const Command kCreateCommand;
extern const Command kSparesCommand;
extern const Command kGiveCommand;
extern const Command kRemoveCommand;
extern const Command kImportCommand;
extern const Command kMatchCommand;

// Nothing gathered or failed yet; whether standard output is a terminal is
// looked at here, once per command.
void StartOut();
// Text for standard output, gathered and written in large pieces; after a
// failed write the rest is dropped and the command ends with kOutputFailed.
void Out(std::string_view bytes);
// What the printer or a file would receive (code page 437, CR LF lines, form
// feeds): those bytes to a file or a pipe; to a terminal shown as text, in
// UTF-8 with control bytes escaped and every form feed a line of its own.
void OutPrinterBytes(std::string_view bytes);
// Sends what is gathered; false once standard output has failed.
bool FlushOut();
// A command that changes the set (add, give, remove without --dry-run: every
// opening for writing says it) says so before it writes: its verdicts then
// go with its filing, and a reader that has gone
// is status 74 with its line. Every other command whose reader has gone
// ends quietly, as by SIGPIPE. StartOut forgets it.
void ChangesTheSet();
bool ChangesTheSetNow();
// A set's own text (code page 437) as UTF-8, controls escaped.
std::string Utf8Text(std::string_view text);
// "80.0%": part of whole, to a tenth.
std::string Percent(long part, long whole);

enum class Access { Read, Write };
// Opens the set SET names: to read, without the lock; to write, with it, and
// false (after saying so on stderr) when another CARDOLOG holds it. The
// reports and the card list then name the set by its file's own name,
// however SET was spelled.
bool OpenTheSet(std::string_view set, Access access);
// SET without a final ".SET" in any case: the name the set is known by.
std::string_view WithoutSetExtension(std::string_view set);
// Says why the command line is wrong, then the usage; the exit status.
int Usage(const std::string& why);

}  // namespace shell
