// SPDX-License-Identifier: MIT
// What every end-to-end test needs: the real binary in a fresh temporary
// working directory, under a pty terminal or with its output captured.
// The directory lives as long as the Session and is removed with it.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pty_terminal.h"

namespace e2e {

struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
};

struct Launch {
  std::vector<std::pair<std::string, std::string>> env;  // on top of the defaults below
  std::vector<std::string> args;
  int rows = 25;
  int columns = 80;
  bool paced = false;  // the default drawing pace instead of CARDOLOG_PACING=off
  bool withSet = true;  // the directory holds the set CARDS (10 cards for 2 sets)
  int cards = 10;       // the set's size instead
  std::string stderrFile;  // where stderr goes instead of the terminal; empty: the terminal
  std::string workdir;     // an existing directory (another Session's) instead of a fresh one; no set is added
  std::vector<std::string> wrapper;  // a command and its arguments that run CARDOLOG, such as strace
  bool keepOutput = false;           // the terminal keeps every byte sent, for Output()
  // An interactive bash with job control at its prompt ("$ ") in the
  // directory, instead of CARDOLOG: the test types the command line.
  bool shell = false;
};

// CARDOLOG in a pty: TERM=xterm-256color, a UTF-8 locale and NO_COLOR unset
// unless launch.env says otherwise. It runs in dir, or in launch.workdir.
struct Session {
  explicit Session(const Launch& launch = {});
  TempDir dir;
  std::unique_ptr<ptyterm::PtyTerminal> term;
};

// A glyph of the title picture: a block element (quadrant, eighth) or
// sextant that code page 437 does not have, so no text screen of the program
// can show it. Under TERM=linux the picture has none of these.
bool IsPictureSymbol(char32_t ch);
// How many cells of the screen show picture symbols.
int PictureSymbolCells(const ptyterm::PtyTerminal& term);

// The counts of a set file, record 0 first.
std::vector<int> Counts(const std::string& path);

// Waits for the title picture and leaves it with a space.
bool PassTheTitle(ptyterm::PtyTerminal& term, int timeoutMs = ptyterm::kDeadlineMs);

// Passes the title, waits for the file selector listing CARDS.SET and takes
// it with Enter.
bool ChooseTheSet(ptyterm::PtyTerminal& term, int timeoutMs = ptyterm::kDeadlineMs);

// Passes the title, chooses the set at start-up and waits for the main menu with its light
// bar; false (and a description of the screen) when it does not come.
bool WaitForMainScreen(ptyterm::PtyTerminal& term, std::string* why, int timeoutMs = ptyterm::kDeadlineMs);

// The main screen, then Add Cards opened from its first item: its prompt
// waits for a card number.
bool OpenAddCards(ptyterm::PtyTerminal& term, std::string* why, int timeoutMs = 3000);

struct Captured {
  ptyterm::ExitStatus status;
  std::string out;       // what reached stdout when it was a pipe
  std::string err;
  std::string terminal;  // what reached the pty, when stdin or stdout was one
};

struct Streams {
  bool stdinTerminal = false;   // else /dev/null
  bool stdoutTerminal = false;  // else a pipe, or stdoutFile; stderr is always a pipe
  const char* stdoutFile = nullptr;  // a file opened for writing as stdout, such as /dev/full
};

// Runs CARDOLOG in workdir with TERM=xterm-256color; nullopt when it does
// not end in time.
std::optional<Captured> RunCaptured(const std::vector<std::string>& args, const std::string& workdir,
                                    Streams streams = {});

// The rows of text, one per element, without trailing blanks.
std::vector<std::string> Lines(const std::string& text);

// A shell line run by sh in dir, CARDOLOG as $C, without TERM, with input on
// its stdin; bounded by timeout(1), so that a hang fails instead of stalling.
struct ShellRun {
  int code = -1;
  std::string out, err;
};
ShellRun RunShellLine(const std::string& dir, const std::string& line, const std::string& input = "");

// What strace -y shows of a shell command's file of counts against its waits
// for standard input: the writes and syncs of the file whose name ends in
// `ending` ("/P.SET>"), and each read of stdin that waited while written
// counts were not yet synced.
struct WaitTrace {
  int writes = 0;
  int syncs = 0;
  std::vector<std::string> unsyncedWaits;
};
WaitTrace ReadWaitTrace(const std::string& tracePath, const std::string& ending);

}  // namespace e2e
