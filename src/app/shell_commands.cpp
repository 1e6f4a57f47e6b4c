// SPDX-License-Identifier: MIT
// The table of commands and the one way each is run: the program's machine
// without a screen, and every end of it turned into an exit status.
#include "app/shell_commands.h"

#include <cstdio>
#include <string>

#include "app/shell_contract.h"
#include "app/system_state.h"
#include "platform/printable.h"
#include "platform/printer/printer.h"
#include "platform/program.h"
#include "platform/services/services.h"
#include "setfiles/open_set.h"

namespace {

// A further command is a file of its own and one more line here.
const shell::Command* const kCommands[] = {
    &shell::kStatusCommand,
    &shell::kAddCommand,
    &shell::kPrintCommand,
    &shell::kExportCommand,
};

const shell::Command* Find(std::string_view name) {
  for (const shell::Command* command : kCommands)
    if (name == command->name) return command;
  return nullptr;
}

std::string UsageText() {
  std::string text;
  for (const shell::Command* command : kCommands) {
    char line[160];
    const std::string synopsis = std::string(command->name) + " " + command->usage;
    std::snprintf(line, sizeof line, "  cardolog %-27s  %s\n", synopsis.c_str(), command->summary);
    text += line;
  }
  return text;
}

}  // namespace

namespace shell {

int Usage(const std::string& why) {
  std::fprintf(stderr, "cardolog: %s\nusage:\n%s", why.c_str(), UsageText().c_str());
  return kUsage;
}

}  // namespace shell

bool IsShellCommand(std::string_view word) { return Find(word) != nullptr; }

std::string ShellCommandUsage() { return UsageText(); }

int RunShellCommand(const std::vector<std::string>& args) {
  // The program's own machine without a screen: nothing here waits for a key.
  platform::StartScreenless({true});
  ResetSystemState();
  const shell::Command* command = Find(args[0]);
  int code = 0;
  try {
    code = command->run(std::vector<std::string>(args.begin() + 1, args.end()));
    CloseSetFile();
  } catch (const program::ProgramEnd& end) {
    code = end.code;
    try {
      printer::Shutdown(false);
      CloseSetFile();
    } catch (const program::ProgramEnd&) {
    }
    const std::string message = end.reason.empty() ? end.message : end.message + " (" + end.reason + ")";
    if (!message.empty()) std::fprintf(stderr, "cardolog: %s\n", printable::Escaped(message).c_str());
  } catch (...) {
    // Nothing here waits for a key or should fail otherwise; if it does, say so.
    std::fprintf(stderr, "cardolog: internal error in %s\n", printable::Escaped(args[0]).c_str());
    code = 70;
  }
  return code;
}
