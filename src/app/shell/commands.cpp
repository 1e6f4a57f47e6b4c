// SPDX-License-Identifier: MIT
// The table of commands and the one way each is run: --help and the
// options checked before anything is opened, the program's machine without
// a screen, and every end of it turned into an exit status.
#include "app/shell/commands.h"

#include <cstdio>
#include <span>
#include <string>

#include "app/shell/contract.h"
#include "app/shell/options.h"
#include "app/shell/system_state.h"
#include "platform/closing_notes.h"
#include "platform/end_line.h"
#include "platform/printable.h"
#include "platform/printer/printer.h"
#include "platform/program.h"
#include "platform/services/services.h"
#include "platform/standard_streams.h"
#include "setfiles/open_set.h"

namespace {

// A further command is a file of its own and one more line here.
const shell::Command* const kCommands[] = {
    &shell::kStatusCommand,
    &shell::kAddCommand,
    &shell::kPrintCommand,
    &shell::kExportCommand,
    &shell::kMissingCommand,
    &shell::kCreateCommand,
    &shell::kSparesCommand,
    &shell::kGiveCommand,
    &shell::kRemoveCommand,
    &shell::kImportCommand,
    &shell::kMatchCommand,
};

const shell::Command* Find(std::string_view name) {
  for (const shell::Command* command : kCommands)
    if (name == command->name) return command;
  return nullptr;
}

std::string Synopsis(const shell::Command& command) { return std::string(command.name) + " " + command.usage; }

std::string UsageText() {
  std::string text;
  for (const shell::Command* command : kCommands) {
    // A synopsis too long for its column has its summary on the next line, in the column.
    constexpr int kSynopsisColumn = 27;
    const std::string synopsis = Synopsis(*command);
    char line[240];
    if (synopsis.size() <= kSynopsisColumn)
      std::snprintf(line, sizeof line, "  cardolog %-27s  %s\n", synopsis.c_str(), command->summary);
    else
      std::snprintf(line, sizeof line, "  cardolog %s\n  %-36s  %s\n", synopsis.c_str(), "", command->summary);
    text += line;
  }
  return text;
}

bool IsHelp(std::string_view word) { return word == "--help" || word == "-h"; }

// Whether word is a long option the command takes.
// An option with a value is named "--have= " among them, and taken as
// "--have", "--have=FILE" (GatherOptions makes "--have FILE" that).
bool Takes(const shell::Command& command, std::string_view word) {
  const std::string_view options = command.options;
  const std::string_view name = word.substr(0, word.find('='));
  const bool valued = name.size() < word.size();
  for (const char* ending : {" ", "= "}) {
    if (valued && std::string_view(ending) == " ") continue;
    const std::size_t at = options.find(std::string(name) + ending);
    if (at != std::string_view::npos && (at == 0 || options[at - 1] == ' ')) return true;
  }
  return false;
}

int Help(const shell::Command& command) {
  shell::Out("usage: cardolog " + Synopsis(command) + "\n\n" + command.help);
  return shell::kDone;
}

// The checks of the command line that open nothing; -1 when it is to run.
int CheckArguments(const shell::Command& command, const shell::CommandWords& given) {
  const auto options = std::span(given.words).first(given.optionCount);
  for (const std::string& word : options)
    if (IsHelp(word)) return Help(command);
  for (const std::string& word : options)
    if (!Takes(command, word))
      return shell::Usage(std::string(command.name) + ": unknown option '" + printable::Escaped(word) + "'");
  return -1;
}

// What the command wrote is handed over; a failure of that is the status.
// A reader that has gone ends a command that only reads as cat ends.
int Finish(int code) {
  if (shell::FlushOut()) return code;
  if (standard_streams::ReaderGone() && !shell::ChangesTheSetNow()) standard_streams::EndAsByBrokenPipe();
  std::fprintf(stderr, "cardolog: cannot write standard output (%s)\n",
               standard_streams::FailureReason().c_str());
  return shell::kOutputFailed;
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
  shell::StartOut();
  const shell::Command& command = *Find(args[0]);
  const shell::CommandWords operands =
      shell::GatherOptions(std::vector<std::string>(args.begin() + 1, args.end()), command.options);
  if (const int code = CheckArguments(command, operands); code >= 0) return Finish(code);
  shell::UseOptionsOf(operands);
  // The program's own machine without a screen: nothing here waits for a key.
  services::StartScreenless({true});
  ResetSystemState();
  int code = 0;
  try {
    code = command.run(operands.words);
    CloseSetFile();
  } catch (const program::ProgramEnd& end) {
    try {
      printer::Shutdown(false);
      CloseSetFile();
    } catch (const program::ProgramEnd&) {
    }
    // What came before the error still reaches its reader; the error's own
    // status stands, the reader gone or not.
    shell::FlushOut();
    std::fputs(end_line::For(end).c_str(), stderr);
    std::fputs(closing_notes::Text().c_str(), stderr);
    return end.code;
  } catch (...) {
    // Nothing here waits for a key or should fail otherwise; if it does, say so.
    std::fprintf(stderr, "cardolog: internal error in %s\n", printable::Escaped(args[0]).c_str());
    return 70;
  }
  std::fputs(closing_notes::Text().c_str(), stderr);
  return Finish(code);
}
