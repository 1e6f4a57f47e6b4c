// SPDX-License-Identifier: MIT
#include "selector/file_list.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/files/dirsearch.h"

std::string DirPrefix;
std::array<std::string, kMaxFiles + 1> FileList;
int16_t FileCount = 0;

void SplitDirectory(std::string_view templ) {
  const std::size_t last = templ.find_last_of("\\:/");
  if (last == std::string_view::npos) {
    DirPrefix.clear();
    return;
  }
  DirPrefix = templ.substr(0, std::min(last + 1, kMaxDirPrefix));
}

namespace {

struct Found {
  std::string name;
  std::size_t arrival;  // its place in the search's order
};

bool NameBefore(const Found& a, const Found& b) { return a.name < b.name; }

}  // namespace

// A max-heap of the smallest names found so far: a directory of any size
// costs kMaxFiles names, and each name found at most a log of that.
void ScanFiles(std::string_view templ, uint8_t attributes) {
  dirsearch::SearchRec rec;
  std::vector<Found> kept;
  kept.reserve(kMaxFiles);
  std::size_t arrival = 0;
  dirsearch::FindFirst(templ, attributes, rec);
  // The names alone decide which are listed: the matches are read from the
  // search directly, so that no entry beyond the ones handed out is looked at.
  if (dirsearch::DosError == dos_codes::kNoError) {
    for (const dirsearch::SearchEntry& match : rec.Matches) {
      if (kept.size() < kMaxFiles) {
        kept.push_back({match.name, arrival});
        std::push_heap(kept.begin(), kept.end(), NameBefore);
      } else if (match.name < kept.front().name) {
        std::pop_heap(kept.begin(), kept.end(), NameBefore);
        kept.back() = {match.name, arrival};
        std::push_heap(kept.begin(), kept.end(), NameBefore);
      }
      ++arrival;
    }
    dirsearch::DosError = rec.EndError;  // as the last FindNext would leave it
  }
  std::sort(kept.begin(), kept.end(), [](const Found& a, const Found& b) { return a.arrival < b.arrival; });
  FileCount = static_cast<int16_t>(kept.size());
  for (int16_t i = 0; i < FileCount; ++i) FileList[i + 1] = std::move(kept[i].name);
}

// std::string compares its bytes as unsigned char: the ordinal order.
bool ListedBefore(const std::string& a, const std::string& b) { return a < b; }

std::vector<std::string> AllFileNames(std::string_view templ, uint8_t attributes) {
  dirsearch::SearchRec rec;
  std::vector<std::string> names;
  dirsearch::FindFirst(templ, attributes, rec);
  if (dirsearch::DosError == dos_codes::kNoError) {
    for (dirsearch::SearchEntry& match : rec.Matches) names.push_back(std::move(match.name));
    dirsearch::DosError = rec.EndError;
  }
  std::sort(names.begin(), names.end(), ListedBefore);
  return names;
}

void SortFileList() {
  int h = 1;
  do {
    h = 3 * h + 1;
  } while (h <= FileCount);
  do {
    h /= 3;
    for (int i = h + 1; i <= FileCount; ++i) {
      std::string v = std::move(FileList[i]);
      int j = i;
      while (ListedBefore(v, FileList[j - h])) {
        FileList[j] = std::move(FileList[j - h]);
        j -= h;
        if (j <= h) break;
      }
      FileList[j] = std::move(v);
    }
  } while (h != 1);
}

void ResetFileList() {
  DirPrefix.clear();
  for (std::string& name : FileList) name.clear();
  FileCount = 0;
}
