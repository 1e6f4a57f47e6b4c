#include "selector/file_list.h"

#include <algorithm>
#include <utility>

#include "platform/dirsearch.h"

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

void ScanFiles(std::string_view templ, uint8_t attributes) {
  dirsearch::SearchRec rec;
  FileCount = 0;
  dirsearch::FindFirst(templ, attributes, rec);
  while (dirsearch::DosError == 0) {
    ++FileCount;
    FileList[FileCount] = rec.Name;
    if (FileCount == kMaxFiles) break;
    dirsearch::FindNext(rec);
  }
}

void SortFileList() {
  // std::string compares its bytes as unsigned char: the ordinal order.
  int h = 1;
  do {
    h = 3 * h + 1;
  } while (h <= FileCount);
  do {
    h /= 3;
    for (int i = h + 1; i <= FileCount; ++i) {
      std::string v = std::move(FileList[i]);
      int j = i;
      while (FileList[j - h] > v) {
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
