// SPDX-License-Identifier: MIT
// The file selector's list: the template's directory prefix and the names
// that the directory search found for it, sorted in place.
//
// FileList[1..FileCount] holds the names, whole: a Linux name may be longer
// than the 12 characters of a DOS name and is not cut. FileList[0] is unused.
// The list holds at most kMaxFiles names. When more match, it holds the 255
// that come first in the list's own order (SortFileList's), whatever the
// directory's order, so which names are left out is the same on every run
// and the user can tell by name. Until sorted, the names kept stand in the
// order the search gave them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kMaxFiles = 255;
constexpr std::size_t kMaxDirPrefix = 64;

extern std::string DirPrefix;
extern std::array<std::string, kMaxFiles + 1> FileList;
extern int16_t FileCount;

// DirPrefix = the template up to and including its last "\", ":" or "/",
// cut to 64 characters; empty when there is none.
void SplitDirectory(std::string_view templ);
// FileList and FileCount from the search of templ, which is asked until it
// has no more; dirsearch::DosError is left as that last call left it.
void ScanFiles(std::string_view templ, uint8_t attributes);
// Shell sort with the gaps 1, 4, 13, 40, 121, 364 in plain byte order, a
// name that begins a longer one being the smaller.
void SortFileList();
// The list's order: plain byte order, a name that begins a longer one first.
bool ListedBefore(const std::string& a, const std::string& b);
// Every name the search of templ finds, however many, in the list's order;
// dirsearch::DosError as ScanFiles leaves it.
std::vector<std::string> AllFileNames(std::string_view templ, uint8_t attributes);
void ResetFileList();
