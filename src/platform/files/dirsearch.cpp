// SPDX-License-Identifier: MIT
#include "platform/files/dirsearch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <new>

#include "platform/dos_codes.h"

namespace dirsearch {

// Runs a DOS-style directory search over a Linux directory. FindFirst splits the path, reads the
// whole directory, filters each entry by name and then by attributes, stores the matches in the
// SearchRec and ends by calling FindNext for the first one. Each FindNext hands out one stored
// entry and moves the record's index on. Both report through the global DosError, which the next
// call overwrites, so it has to be read after each call.
int DosError = dos_codes::kNoError;

namespace {

int DosCodeFor(int err) {
  switch (err) {
    // The codes are for opening or reading a directory, so ENOENT means a missing path (3), not a
    // missing file (2).
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case ENOMEM:
      return 8;
    default:
      return 5;
  }
}

bool IsSeparator(char ch) { return ch == '/' || ch == '\\'; }

struct SplitPath {
  std::string directory;
  std::string pattern;
};

// Drops a drive prefix and cuts at the last separator: "C:\SETS\*.SET" gives directory "/SETS" and
// pattern "*.SET".
SplitPath Split(std::string_view path) {
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    path.remove_prefix(2);
  }
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsSeparator(path[i])) last = i;
  }
  if (last == std::string_view::npos) return {".", std::string(path)};
  std::string pattern(path.substr(last + 1));
  // A separator in first place leaves nothing before it, so the root is named outright.
  if (last == 0) return {std::string(1, '/'), pattern};
  std::string directory(path.substr(0, last));
  for (char& ch : directory) {
    if (ch == '\\') ch = '/';
  }
  return {directory, pattern};
}

// The cast to unsigned char matters for bytes above 7Fh: toupper is undefined for negative values
// other than EOF.
char Folded(char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); }

bool PlainMatch(std::string_view pattern, std::string_view name) {
  // Greedy "*" with one backtrack point: the last "*" seen only ever needs to
  // swallow one more byte, as any earlier "*" is covered by it.
  std::size_t p = 0, n = 0;
  // With "*.SET" and "A.B.SET", the first dot matches but "B" fails against "S"; the star then
  // takes one more byte at a time until the second dot, and the rest matches.
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Folded(pattern[p]) == Folded(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up here, so a pattern byte left over after the trailing stars means no match.
  return p == pattern.size();
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The entry's attributes, or false when it is not to be listed at all. A
// kind the directory itself tells (a plain file, a directory) needs no look
// at the entry; its read-only bit is found when it is handed out.
bool EntryAttr(int dirFd, const dirent* entry, uint8_t& attr, bool& readOnlyUnknown) {
  readOnlyUnknown = false;
  // Symbolic links and entries of unknown type go on to fstatat, which follows links and so fails
  // on a dangling one.
  if (entry->d_type == DT_REG || entry->d_type == DT_DIR) {
    attr = entry->d_type == DT_DIR ? kDirectory : 0;
    readOnlyUnknown = true;
    return true;
  }
  const char* name = entry->d_name;
  struct stat st {};
  if (fstatat(dirFd, name, &st, 0) != 0) return false;
  attr = 0;
  if (S_ISDIR(st.st_mode)) {
    attr |= kDirectory;
  } else if (!S_ISREG(st.st_mode)) {
    return false;
  }
  if ((st.st_mode & S_IWUSR) == 0) attr |= kReadOnly;
  return true;
}

// Plain files and read-only ones always; the special kinds only when asked for.
bool Listed(uint8_t attr, uint8_t mask) {
  // An entry is refused if it carries a directory or hidden bit that the mask lacks: attr 12h with
  // mask 10h leaves 02h, so it is not listed.
  return (attr & (kDirectory | kHidden) & ~mask) == 0;
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (PlainMatch(pattern, name)) return true;
  if (name.find('.') != std::string_view::npos) return false;
  // "README" fails "*.*" as a plain match for want of a dot; with the ".*" cut off, "*" matches
  // it.
  if (pattern.ends_with(".*")) return PlainMatch(pattern.substr(0, pattern.size() - 2), name);
  if (pattern.ends_with('.')) return PlainMatch(pattern.substr(0, pattern.size() - 1), name);
  return false;
}

void FindFirst(std::string_view path, uint8_t attributes, SearchRec& rec) {
  rec.Name.clear();
  rec.Attr = 0;
  rec.Matches.clear();
  rec.Next = 0;
  rec.EndError = dos_codes::kNoMoreFiles;

  const SplitPath split = Split(path);
  rec.Directory = split.directory;
  DIR* dir = opendir(split.directory.c_str());
  if (dir == nullptr) {
    // Matches is already empty and EndError is 18, so a FindNext after this failure reports no
    // more files.
    DosError = DosCodeFor(errno);
    return;
  }
  const int dirFd = ::dirfd(dir);
  struct stat self {}, parent {};
  // A mask of the volume label alone asks for the label and nothing else.
  const bool labelOnly = attributes == kVolumeId;
  // In the root, ".." leads back to the same directory, which device and inode numbers show.
  const bool isRoot = fstatat(dirFd, ".", &self, 0) == 0 && fstatat(dirFd, "..", &parent, 0) == 0 &&
                      SameFile(self, parent);
  try {
    for (;;) {
      // readdir returns null both at the end and on failure; only errno, cleared beforehand, tells
      // them apart.
      errno = 0;
      const dirent* entry = readdir(dir);
      if (entry == nullptr) {
        if (errno != 0) rec.EndError = DosCodeFor(errno);
        break;
      }
      const std::string_view name = entry->d_name;
      const bool dots = name == "." || name == "..";
      if (labelOnly || (dots && isRoot)) continue;
      if (!WildcardMatch(split.pattern, name)) continue;
      uint8_t attr = 0;
      bool readOnlyUnknown = false;
      if (!EntryAttr(dirFd, entry, attr, readOnlyUnknown)) continue;
      if (!dots && name.starts_with('.')) attr |= kHidden;
      if (!Listed(attr, attributes)) continue;
      rec.Matches.push_back({std::string(name), attr, readOnlyUnknown});
    }
  } catch (const std::bad_alloc&) {
    // Caught here so that the directory is still closed and the matches gathered so far are still
    // handed out before code 8.
    rec.EndError = dos_codes::kNotEnoughMemory;
  }
  closedir(dir);
  FindNext(rec);
}

void FindNext(SearchRec& rec) {
  if (rec.Next >= rec.Matches.size()) {
    DosError = rec.EndError;
    return;
  }
  SearchEntry& entry = rec.Matches[rec.Next];
  if (entry.readOnlyUnknown) {
    struct stat st {};
    const std::string path = rec.Directory + "/" + entry.name;
    // If the entry has vanished since the directory was read, stat fails and it is still handed
    // out, without the read-only bit.
    if (stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) entry.attr |= kReadOnly;
    entry.readOnlyUnknown = false;
  }
  rec.Name = entry.name;
  rec.Attr = entry.attr;
  ++rec.Next;
  DosError = dos_codes::kNoError;
}

void Reset() { DosError = dos_codes::kNoError; }

}  // namespace dirsearch
