// SPDX-License-Identifier: MIT
// What a file name means on disk, and the operations on files by name alone.
// Names match as they did on DOS, without regard to case: only the last
// component of a name is looked up in its directory (ASCII letters folded),
// an exact match wins, and among several matches that differ only in case the
// lowest in byte order is taken. Creating or renaming never adds a second
// entry that differs from an existing one only in case.
#pragma once
#include <string>
#include <string_view>

namespace dosfile {

struct NameOnDisk {
  std::string path;     // the existing entry's spelling, or the name as given
  bool exists = false;
  int dosError = 0;     // 3 when the directory part does not exist
  int systemError = 0;  // with dosError: the errno that said so
  bool plain = false;   // found under this very name, and no symbolic link
};

NameOnDisk FindOnDisk(std::string_view name);

// The file that belongs with a file that was opened (its info file, its
// export): base + "." + extension, where base is the opened file's own
// spelling (a path, as FindOnDisk gave it, without its extension). An entry
// that spells the base exactly as the opened file does wins (its extension
// compared without regard to case, an exact one first); only when there is
// none is the whole name matched without regard to case. So of two sets that
// differ only in case, each finds its own companion.
NameOnDisk FindCompanion(std::string_view base, std::string_view extension);

// A missing file is run-time error 2, a missing directory 3, each with the
// system's reason.
void Erase(std::string_view name);
// The new name must not exist yet (5 when it does, as on DOS), unless it is
// the same file's name in another case; then only the spelling changes.
void Rename(std::string_view from, std::string_view to);
// One atomic step that puts `from` in the place of `to`: an existing `to`
// (found without regard to case, and keeping its spelling) is replaced, so
// there is never a moment without a file of that name.
void Replace(std::string_view from, std::string_view to);

}  // namespace dosfile
