// SPDX-License-Identifier: MIT
// The DOS directory search (FindFirst/FindNext, DosError) on a Linux file tree.
//
// Paths: "/" and "\" both separate directories, so a DOS template such as
// "SETS\*.SET" or "\*.SET" works; a leading "\" or "/" is the root of the
// file tree. Linux has no drives: a leading letter and ":" ("A:*.SET",
// "C:\SETS\*.SET") is dropped and the rest is taken as on the one drive there
// is. The part after the last separator is the pattern; the part before it is
// the directory, the current directory when there is none. An empty pattern
// matches nothing.
//
// Wildcards, over whole names of any length, byte by byte: "*" matches any
// run of bytes (none included), "?" exactly one byte, other bytes stand for
// themselves with ASCII letters compared without regard to case. As DOS, a
// name without a dot has an empty extension: a pattern ending in ".*" or "."
// also matches such a name by the part before it, so "*.*" matches every name
// and "*." every name without a dot (and any ending in one). Names are byte strings: spaces, bytes
// above 7Fh (one "?" per byte of a UTF-8 character) and control bytes are
// matched and returned as they are.
//
// Attributes: a directory carries 10h and is listed only when the mask has
// 10h; a name starting with "." carries 02h and is listed only when the mask
// has 02h; a file whose owner may not write it carries 01h; plain files are
// listed whatever the mask. "." and ".." are never hidden, are listed only
// with 10h, and not at all in the root. Linux has no volume label, system or
// archive flag: 08h matches nothing (a mask of 08h alone, which asks for the
// label only, lists nothing), 04h and 20h are never set. Only regular files
// and directories (a symbolic link counts as what it points to) are listed;
// FIFOs, sockets, devices and dangling links never are.
//
// Entries come in the order the directory gives them. FindFirst reads the
// whole directory at once, so a search holds no open descriptor and a search
// that is left unfinished needs no closing.
//
// DosError after a call: 0 an entry was found; 3 the directory does not exist
// or a part of it is not a directory; 18 no (more) matching entries; 5 the
// directory may not be read; 4 too many open files; 8 out of memory. When
// reading the directory fails part way, the entries read before are given
// and the failure's code comes in place of 18.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_codes.h"

namespace dirsearch {

constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSysFile = 0x04;
constexpr uint8_t kVolumeId = 0x08;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;

struct SearchEntry {
  std::string name;
  uint8_t attr;
  // The read-only bit is not known yet: the directory told the entry's kind,
  // and the entry is looked at (stat) only when FindNext hands it out.
  bool readOnlyUnknown = false;
};

struct SearchRec {
  std::string Name;  // the entry found, without its directory
  uint8_t Attr = 0;
  // The entries of the directory that the pattern and the mask took, in
  // directory order; Next is the one the following FindNext gives.
  std::vector<SearchEntry> Matches;
  std::size_t Next = 0;
  std::string Directory;  // where the entries are, for the deferred looks
  // What FindNext reports once Matches are used up: 18, or the error that
  // cut the directory's reading short.
  int EndError = dos_codes::kNoMoreFiles;
};

extern int DosError;

void FindFirst(std::string_view path, uint8_t attributes, SearchRec& rec);
void FindNext(SearchRec& rec);

bool WildcardMatch(std::string_view pattern, std::string_view name);

// DosError 0, as at the start of the run.
void Reset();

}  // namespace dirsearch
