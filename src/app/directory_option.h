// SPDX-License-Identifier: MIT
// -C DIR and --directory=DIR (also -CDIR and --directory DIR), the way make,
// git and tar name the directory to work in: taken from the front of the
// command line, before anything else is looked at, so that they hold for the
// program and for every shell command alike. Several are taken in turn, each
// relative to the one before. A "--" ends them, as in every GNU tool: what
// follows is the command, or nothing.
#pragma once

struct DirectoryOptions {
  int taken = 0;       // arguments after argv[0] that were options of this kind, "--" included
  bool optionsEnded = false;  // a "--" was taken: no --help or --version follows
  int exitStatus = -1;  // -1: go on; else the run ends with this status, said on stderr
};

// Changes to each DIR in turn; a DIR that cannot be entered is one line on
// stderr and its DOS code as the exit status (3 missing, 5 access denied).
DirectoryOptions EnterChosenDirectories(int argc, char** argv);
