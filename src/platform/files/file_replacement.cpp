// SPDX-License-Identifier: MIT
#include "platform/files/file_replacement.h"

#include <dirent.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files/file_io.h"
#include "platform/files/file_names.h"
#include "platform/files/known_names.h"
#include "platform/files/record_files.h"

namespace dosfile {
namespace {

constexpr std::string_view kPrefix = ".cardolog-";
constexpr std::string_view kSuffix = ".tmp";

std::string DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// The final file's own name, hashed, tells whose temporary file one is.
std::string Tag(std::string_view target) {
  const std::size_t slash = target.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? target : target.substr(slash + 1);
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

bool Alive(long pid) { return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// Temporary files for the same target left by programs that are gone.
void RemoveLeftovers(const std::string& target) {
  const std::string directory = DirectoryOf(target);
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return;
  const std::string start = std::string(kPrefix) + Tag(target) + "-";
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(start) || !name.ends_with(kSuffix)) continue;
    // PID-RANDOM, or PID alone as older versions named them.
    std::string digits(name.substr(start.size(), name.size() - start.size() - kSuffix.size()));
    digits = digits.substr(0, digits.find('-'));
    char* end = nullptr;
    const long pid = std::strtol(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0') continue;
    if (pid == static_cast<long>(getpid()) || !Alive(pid)) unlink((directory + std::string(name)).c_str());
  }
  closedir(dir);
}

}  // namespace

// A symbolic link stays one: the new file goes where the link points.
std::string ResolveLink(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

std::string HiddenNameFor(std::string_view target, std::string_view kind) {
  return DirectoryOf(target) + std::string(kPrefix) + Tag(target) + "-" + std::string(kind) + std::string(kSuffix);
}

bool IsHiddenNameOfKind(std::string_view entryName, std::string_view kind) {
  const std::string end = "-" + std::string(kind) + std::string(kSuffix);
  return entryName.size() > kPrefix.size() + end.size() && entryName.starts_with(kPrefix) && entryName.ends_with(end);
}

// The random part, as mkstemp makes one: a name planted in a shared
// directory beforehand cannot be this one (and the file is created
// exclusively, without following a link, in any case: file_io.h).
std::string TemporaryNameFor(std::string_view target, long pid) {
  unsigned char random[6] = {};
  std::size_t got = 0;
  while (got < sizeof random) {
    const ssize_t n = getrandom(random + got, sizeof random - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // no randomness: the exclusive creation still guards the name
    got += static_cast<std::size_t>(n);
  }
  char hex[2 * sizeof random + 1];
  for (std::size_t i = 0; i < sizeof random; ++i) std::snprintf(hex + 2 * i, 3, "%02x", random[i]);
  return DirectoryOf(target) + std::string(kPrefix) + Tag(target) + "-" + std::to_string(pid) + "-" + hex +
         std::string(kSuffix);
}

Replacement::~Replacement() {
  if (temp.empty()) return;
  if (!done) unlink(temp.c_str());
  Forget(temp);
}

void PrepareReplacement(Replacement& r, std::string_view finalName, bool exact) {
  std::string target(finalName);
  if (!exact) {
    const NameOnDisk found = FindOnDisk(finalName);
    if (found.dosError != 0) Fail(found.dosError, "create", finalName, found.systemError);
    target = found.path;
  }
  if (!r.temp.empty()) Forget(r.temp);
  r.target = ResolveLink(target);
  r.done = false;
  RemoveLeftovers(r.target);
  r.temp = TemporaryNameFor(r.target, static_cast<long>(getpid()));
  KnowAs(r.temp, target);
}

void CommitReplacement(Replacement& r) {
  if (std::rename(r.temp.c_str(), r.target.c_str()) != 0) FailErrno(errno, "rename", r.target);
  r.done = true;
  // A record file still open under the hidden name now lives under the target.
  RenamedOpenFiles(r.temp, r.target);
  SyncDirectoryOf(r.target);
}

}  // namespace dosfile
