// SPDX-License-Identifier: MIT
// The command line: -C DIR first (directory_option.h), then --help and
// --version (-h, -V), the shell's commands (shell/commands.h), or nothing and
// a terminal on both stdin and stdout. Every way the program ends comes back
// here, where the terminal is given back with the last screen left on it and
// the closing lines follow it on stderr. The closing message may hold a file
// name: it is printed with its controls escaped.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/directory_option.h"
#include "app/shell/commands.h"
#include "app/shell/contract.h"
#include "app/screens/startup.h"
#include "system/version.h"
#include "platform/closing_notes.h"
#include "platform/end_line.h"
#include "platform/printable.h"
#include "platform/printer/printer.h"
#include "platform/program.h"
#include "platform/services/services.h"
#include "platform/standard_streams.h"
#include "platform/terminal/terminal_backend.h"
#include "setfiles/open_set.h"

namespace {

constexpr const char* kUsage = "usage: cardolog [-C DIR] [-h | --help | -V | --version | COMMAND SET ...]\n";

std::string HelpText() {
  return std::string("CARDOLOG ") + kVersion +
         " - sorts sports trading cards into the sets you are completing.\n"
         "\n" +
         kUsage +
         "\n"
         "Commands, for the shell (no terminal needed; SET is NAME, NAME.SET or a path):\n" +
         ShellCommandUsage() +
         "  cardolog COMMAND --help               that command's usage and options\n"
         "\n"
         "Run it in the directory that holds your set files, or name that directory\n"
         "with -C DIR (--directory=DIR), for the program and for every command. It\n"
         "needs a terminal of at least 80 columns and 24 lines that can move the cursor.\n"
         "\n"
         "Keys:\n"
         "  arrows, + -, keypad 2 4 6 8  move the light bar (Alt+\\ and Alt+. as + and 4)\n"
         "  Enter                  take the item under the bar; end a typed line\n"
         "  Esc                    leave the menu (in the main menu: quit); clear a line\n"
         "  Backspace              take back the last character typed\n"
         "  Ctrl+D, Ctrl+F         type the next character, or the rest, of the last line\n"
         "  F1, F2                 in the file selector: show the list again; leave it\n"
         "  Ctrl+Z                 suspend (fg brings it back)\n"
         "  Ctrl+C, Ctrl+\\         end the program (exit status 130, 131)\n"
         "  mouse                  click an item or a name to take it, wheel to move\n"
         "\n"
         "Environment:\n"
         "  CARDOLOG_PRINTER       where the reports go: a device, a file or |COMMAND\n"
         "                         (default: the file LPT1.PRN)\n"
         "  CARDOLOG_MOUSE=off     leave the mouse to the terminal's own text selection\n"
         "                         (off, 0, no or false turn a setting off)\n"
         "  CARDOLOG_PACING=off    draw at full speed, not at the original display's pace\n"
         "  CARDOLOG_SYMBOLS=sextant  a finer title picture, where the font has sextants\n"
         "  NO_COLOR=1             show the monochrome screen\n"
         "  TERM                   must name the terminal, or function keys are not known\n"
         "  ESCDELAY=ms            how long Esc alone waits for a key's next byte (40)\n"
         "  CARDOLOG_BITMAP_FONT, CARDOLOG_GOTHIC_FONT\n"
         "                         the title screen's fonts (a PSF and a Hershey .jhf)\n"
         "  LC_ALL, LANG           a UTF-8 locale shows lines and the title picture\n"
         "\n"
         "Files, in the current directory (or DIR of -C):\n"
         "  NAME.SET               a set's counts, one 16-bit record per card number\n"
         "  NAME.INF               the set's full name and the number of sets to complete\n"
         "  NAME.SPR               the set's spares, the copies to trade, in the set file's layout\n"
         "  NAME.TXT               the card list written by \"Export Card List\"\n"
         "  LPT1.PRN               the reports, when CARDOLOG_PRINTER names no printer\n"
         "  .cardolog-*.tmp        a file being written anew, renamed when complete\n"
         "\n"
         "More in the manual: man cardolog (in the source tree: man ./cardolog.1).\n";
}

// As GNU tools say it: the name and version, then the copyright and licence
// lines of LICENSE.
std::string VersionText() {
  return std::string("cardolog (CARDOLOG) ") + kVersion +
         "\n"
         "Copyright (c) 2026 The CARDOLOG authors\n"
         "License MIT: <https://spdx.org/licenses/MIT.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// As GNU tools do, an answer that did not reach its reader is a failure.
int Answer(const std::string& text) {
  standard_streams::Write(text);
  if (standard_streams::Flush()) return 0;
  if (standard_streams::ReaderGone()) standard_streams::EndAsByBrokenPipe();
  std::fprintf(stderr, "cardolog: cannot write standard output (%s)\n", standard_streams::FailureReason().c_str());
  return shell::kOutputFailed;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any file is opened: none may take the number of a closed stream.
  standard_streams::OpenClosedOnNull();
  standard_streams::IgnoreBrokenPipes();
  // -C DIR next: everything after it, shell commands included, works there.
  const DirectoryOptions chosen = EnterChosenDirectories(argc, argv);
  if (chosen.exitStatus >= 0) return chosen.exitStatus;
  argv[chosen.taken] = argv[0];
  argv += chosen.taken;
  argc -= chosen.taken;
  // The first argument answers; what follows a --help or --version is not looked at.
  if (argc > 1) {
    const std::string_view first = argv[1];
    if (!chosen.optionsEnded && (first == "--help" || first == "-h")) return Answer(HelpText());
    if (!chosen.optionsEnded && (first == "--version" || first == "-V")) return Answer(VersionText());
    if (IsShellCommand(first)) return RunShellCommand(std::vector<std::string>(argv + 1, argv + argc));
    std::fprintf(stderr, "cardolog: unknown argument '%s'; %s", printable::Escaped(argv[1]).c_str(), kUsage);
    return shell::kUsage;
  }
  if (!standard_streams::InputIsTerminal() || !standard_streams::OutputIsTerminal()) {
    std::fprintf(stderr, "cardolog: standard input and output must be a terminal\n");
    return shell::kNoTerminal;
  }
  if (auto error = services::StartTerminal()) {
    std::fprintf(stderr, "cardolog: %s\n", printable::Escaped(*error).c_str());
    return shell::kNoTerminal;
  }
  int code = 0;
  std::string message;
  bool bySignal = false;
  try {
    RunProgram();
  } catch (const program::ProgramEnd& end) {
    code = end.code;
    message = end_line::For(end);
    bySignal = end.bySignal;
  } catch (const std::exception& e) {
    code = 70;
    message = "cardolog: internal error: " + printable::Escaped(e.what()) + "\n";
  }
  // A run that ended early still leaves its counts on stable storage; a
  // failure here cannot change how the program ends any more.
  try {
    CloseSetFile();
  } catch (const program::ProgramEnd&) {
  }
  // After an end signal the user wants out now; after a failure a spooler
  // that has its job still gets the bounded wait to finish it.
  printer::Shutdown(!bySignal);
  terminal_backend::Stop();
  terminal_backend::SayOnLeaving(message);
  // The failing spooler's own words say why the printing failed.
  if (!printer::SpoolerMessage().empty())
    terminal_backend::SayOnLeaving(printable::Escaped(printer::SpoolerMessage()) + "\n");
  terminal_backend::SayOnLeaving(closing_notes::Text());
  return code;
}
