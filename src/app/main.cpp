// SPDX-License-Identifier: MIT
// The command line: no arguments but --help and --version, and a terminal on
// both stdin and stdout. Every way the program ends comes back here, where
// the terminal is given back with the last screen left on it. The closing
// message may hold a file name: it is printed with its controls escaped.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>

#include "app/startup.h"
#include "app/version.h"
#include "platform/printable.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "platform/terminal.h"
#include "setfiles/open_set.h"

namespace {

constexpr const char* kUsage = "usage: cardolog [--help | --version]\n";

void PrintHelp() {
  std::printf(
      "CARDOLOG %s - sorts sports trading cards into the sets you are completing.\n"
      "\n"
      "%s"
      "\n"
      "Run it in the directory that holds your set files (NAME.SET and NAME.INF).\n"
      "It needs a terminal of at least 80 columns and 24 lines that can move the cursor.\n"
      "Ctrl+Z suspends it; Ctrl+C and Ctrl+\\ end it.\n"
      "\n"
      "Environment:\n"
      "  CARDOLOG_PACING=off  draw at full speed instead of the original display's pace\n"
      "  NO_COLOR=1           show the monochrome screen\n"
      "  CARDOLOG_BITMAP_FONT, CARDOLOG_GOTHIC_FONT\n"
      "                       the title screen's font files (a PSF and a Hershey .jhf font)\n",
      kVersion, kUsage);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      PrintHelp();
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::printf("cardolog %s\n", kVersion);
      return 0;
    }
    std::fprintf(stderr, "cardolog: unknown argument '%s'; %s", printable::Escaped(argv[1]).c_str(), kUsage);
    return 2;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "cardolog: standard input and output must be a terminal\n");
    return 2;
  }
  if (auto error = terminal::Start()) {
    std::fprintf(stderr, "cardolog: %s\n", printable::Escaped(*error).c_str());
    return 2;
  }
  int code = 0;
  std::string message;
  bool bySignal = false;
  try {
    RunProgram();
  } catch (const program::ProgramEnd& end) {
    code = end.code;
    message = end.message;
    bySignal = end.bySignal;
  } catch (const std::exception& e) {
    code = 70;
    message = std::string("internal error: ") + e.what();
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
  terminal::Stop();
  if (!message.empty()) std::fprintf(stderr, "%s\n", printable::Escaped(message).c_str());
  // The failing spooler's own words say why the printing failed.
  if (!printer::SpoolerMessage().empty())
    std::fprintf(stderr, "%s\n", printable::Escaped(printer::SpoolerMessage()).c_str());
  return code;
}
