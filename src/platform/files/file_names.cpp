// SPDX-License-Identifier: MIT
// Lookups read the directory afresh every time: another program may have
// created or removed entries since the last one.
#include "platform/files/file_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/dos_errors.h"
#include "platform/files/file_io.h"

namespace dosfile {
namespace {

char FoldCase(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

bool SameEntry(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return lstat(a.c_str(), &sa) == 0 && lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Whether an entry spelled base + "." + "SET" (extension in any case) exists.
bool HasOwnSetFile(const std::string& directory, std::string_view base) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() == base.size() + 4 && name.substr(0, base.size()) == base && name[base.size()] == '.' &&
        SameIgnoringCase(name.substr(base.size() + 1), "SET"))
      found = true;
  }
  closedir(dir);
  return found;
}

}  // namespace

NameOnDisk FindOnDisk(std::string_view name) {
  NameOnDisk found{std::string(name), false, 0};
  struct stat st {};
  if (lstat(found.path.c_str(), &st) == 0) {
    found.exists = true;
    found.plain = !S_ISLNK(st.st_mode);
    return found;
  }
  const std::size_t slash = name.rfind('/');
  const std::string directory = slash == std::string_view::npos ? "." : std::string(name.substr(0, slash + 1));
  const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) {
    // An unreadable directory can still be searched: the exact name is all
    // that can be tried then.
    if (errno == ENOENT || errno == ENOTDIR) {
      found.dosError = kPathNotFound;
      found.systemError = errno;
    }
    return found;
  }
  std::string best;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (!SameIgnoringCase(entryName, base)) continue;
    if (best.empty() || entryName < best) best = entryName;
  }
  closedir(dir);
  if (!best.empty()) {
    found.path = std::string(name.substr(0, name.size() - base.size())) + best;
    found.exists = true;
  }
  return found;
}

NameOnDisk FindCompanion(std::string_view base, std::string_view extension) {
  const std::string wanted = std::string(base) + "." + std::string(extension);
  struct stat st {};
  if (lstat(wanted.c_str(), &st) == 0) return {wanted, true, 0, 0, !S_ISLNK(st.st_mode)};
  const std::size_t slash = base.rfind('/');
  const std::string directory = slash == std::string_view::npos ? "." : std::string(base.substr(0, slash + 1));
  const std::string_view ownBase = slash == std::string_view::npos ? base : base.substr(slash + 1);
  if (DIR* dir = opendir(directory.c_str())) {
    std::string best;
    while (const dirent* entry = readdir(dir)) {
      const std::string_view entryName = entry->d_name;
      if (entryName.size() != ownBase.size() + 1 + extension.size()) continue;
      if (entryName.substr(0, ownBase.size() + 1) != std::string(ownBase) + ".") continue;
      if (!SameIgnoringCase(entryName.substr(ownBase.size() + 1), extension)) continue;
      if (best.empty() || entryName < best) best = entryName;
    }
    closedir(dir);
    if (!best.empty()) return {std::string(base.substr(0, base.size() - ownBase.size())) + best, true, 0};
  }
  NameOnDisk found = FindOnDisk(wanted);
  if (!found.exists) return found;
  // A match in another case that is another set's own companion is that set's.
  const std::string name = found.path.substr(found.path.size() - (ownBase.size() + 1 + extension.size()));
  const std::string otherBase = name.substr(0, ownBase.size());
  if (otherBase != ownBase && HasOwnSetFile(directory, otherBase)) return {wanted, false, 0};
  return found;
}

void Erase(std::string_view name) {
  const NameOnDisk file = FindOnDisk(name);
  FailUnlessFound(file, "erase", name);
  if (unlink(file.path.c_str()) != 0) FailErrno(errno, "erase", name);
  SyncDirectoryOf(file.path);
}

namespace {

// Renames the file that `from` means. With replace, an existing `to` (found
// without regard to case) is replaced and keeps its spelling; without it,
// `to` must not exist unless it is the same file in another case.
void RenameFound(std::string_view from, std::string_view to, bool replace) {
  const std::string place = std::string(from) + " to " + std::string(to);
  const NameOnDisk source = FindOnDisk(from);
  FailUnlessFound(source, "rename", place);
  const NameOnDisk target = FindOnDisk(to);
  if (target.dosError != 0) Fail(target.dosError, "rename", place, target.systemError);
  if (!replace && target.exists && !SameEntry(source.path, target.path)) Fail(kAccessDenied, "rename", place, EEXIST);
  const std::string newPath = replace ? target.path : std::string(to);
  if (std::rename(source.path.c_str(), newPath.c_str()) != 0) FailErrno(errno, "rename", place);
  SyncDirectoryOf(newPath);
}

}  // namespace

void Rename(std::string_view from, std::string_view to) { RenameFound(from, to, false); }

void Replace(std::string_view from, std::string_view to) { RenameFound(from, to, true); }

}  // namespace dosfile
