// SPDX-License-Identifier: MIT
// A file that is written whole under a temporary name and then takes the
// place of its final name in one rename, so that the final name always holds
// either the old file or the complete new one. The temporary name is short
// (a fixed form, unique to this process, in the directory of the final file)
// and hidden, so it is never longer than the final name's directory allows
// and never listed by the file selector. Every way out of an operation
// before the rename (a run-time error, an end signal: both unwind the stack)
// removes it; what a killed program left is removed when the same file is
// next replaced.
#pragma once
#include <string>
#include <string_view>

namespace dosfile {

struct Replacement {
  std::string target;  // what the rename replaces: the existing entry (its own spelling; a
                       // symbolic link's target), or the final name as given
  std::string temp;    // where the new file is written
  bool done = false;

  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  // Removes the temporary file unless the rename has put it in place.
  ~Replacement();
};

// Prepares the replacement of the file finalName means (found as FindOnDisk
// finds it; `exact` instead takes finalName as the entry itself).
void PrepareReplacement(Replacement& r, std::string_view finalName, bool exact = false);
// The new file, written and closed (and so synchronised), takes the target's
// place; the directory entry is made durable.
void CommitReplacement(Replacement& r);

// A hidden temporary name for a target path in its own directory, with a
// random part no other user can guess: ".cardolog-TAG-PID-RANDOM.tmp".
std::string TemporaryNameFor(std::string_view target, long pid);
// A hidden name of the target's own, beside it, that no process owns:
// ".cardolog-TAG-KIND.tmp" (KIND is no number, so never a leftover).
std::string HiddenNameFor(std::string_view target, std::string_view kind);
// Whether a directory entry's name is such a name of that kind, for any target.
bool IsHiddenNameOfKind(std::string_view entryName, std::string_view kind);
// The entry a path's symbolic link points to, or the path itself: where a
// replacement writes (Replacement::target).
std::string ResolveLink(const std::string& path);

}  // namespace dosfile
