// SPDX-License-Identifier: MIT
// Two files that are one thing (a set file and its info file) put in place
// as one, although no rename takes two names at once. Each is first written
// whole and synchronised under its own temporary name (file_replacement.h).
// Then, holding the directory's lock (flock), which every commit and every
// repair takes, so that one at a time works on a directory's pending files:
//
//   - a new pair (no main file yet): the companion is put in place, then the
//     main file under its name only if that is still free (RENAME_NOREPLACE,
//     or link where the file system lacks it; when not exclusive, over what
//     another program made there meanwhile); the pair exists once the main
//     file does. An end in between leaves a companion without a main file:
//     no pair, as before.
//   - a pair over an old one: the companion's temporary becomes its pending
//     name, then the main file's (the pending main file is the promise that
//     both are complete), the directory synchronised after each; then the
//     companion and last the main file take their places.
//
// While a pending main file exists the pair is being replaced: a reader that
// read both files beside it reads again (ReplacementUnderWay). A replacement
// that an end cut short is settled by the next RecoverCutShortReplacement,
// which every open of the main file runs first: with the pending main file
// there it is completed (the pending companion put in place if it has not
// been, then the main file); with only the pending companion there the
// promise was never made, the old pair is whole, and it is undone (the
// pending companion removed). Either is said on stderr (a closing note).
#pragma once
#include <string>
#include <string_view>

#include "platform/files/file_names.h"
#include "platform/files/file_replacement.h"

namespace dosfile {

// The pending names of a pair whose main file is target (a path as
// Replacement::target holds it), hidden beside it.
struct PendingNames {
  std::string main;
  std::string companion;
  // Known to be absent (CommitsHeldOff): nothing to look at.
  bool noneThere = false;
};
PendingNames PendingNamesFor(std::string_view mainTarget);
// The same for a main file just found (FindOnDisk): one found as no link is
// not looked at again.
PendingNames PendingNamesFor(const NameOnDisk& main);

// Puts the written temporaries of main and companion in place as one. With
// `exclusive`, a main file that exists already (another program created it
// first) leaves everything as it was and the result is false.
bool CommitPair(Replacement& main, Replacement& companion, bool exclusive);

// Completes or undoes a replacement of the pair whose main file is
// mainPath and whose companion is companionPath that an end cut short.
// Nothing when there is none.
void RecoverCutShortReplacement(const std::string& mainPath, const std::string& companionPath);

// Whether a replacement of the pair of mainPath is being committed now (or
// was cut short and not yet recovered): its pending main file exists.
bool ReplacementUnderWay(const std::string& mainPath);
// Whether its pending companion exists (without the pending main file: a
// replacement cut short before its promise, to be undone).
bool CompanionPending(const std::string& mainPath);
// The same with the names worked out once, for a reader that looks again.
bool ReplacementUnderWay(const PendingNames& pending);
bool CompanionPending(const PendingNames& pending);

// For a reader of many sets in the current directory, while it lives: the
// directory's lock, which every commit and repair takes alone, is held
// shared, so none can begin here or in another program. When the directory,
// listed once the lock is held, then has no pending file, none can appear
// until it ends (a commit cut short leaves its pending files, and the
// listing would show them): PendingNamesFor a file of this directory that
// is no link says noneThere, and no pending name need be looked at. Where
// one is pending, or the lock cannot be had, it holds nothing and every name
// is looked at, since the repair must take the lock. A writer waits while
// one lives: a reader keeps it for its reading only, not its output.
class CommitsHeldOff {
 public:
  CommitsHeldOff();
  ~CommitsHeldOff();
  // Whether it holds them off: nothing was pending, and the lock was had.
  bool Holding() const { return fd_ >= 0; }
  CommitsHeldOff(const CommitsHeldOff&) = delete;
  CommitsHeldOff& operator=(const CommitsHeldOff&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace dosfile
