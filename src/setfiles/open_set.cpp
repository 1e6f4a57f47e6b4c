// SPDX-License-Identifier: MIT
#include "setfiles/open_set.h"

#include <algorithm>
#include <utility>

#include "system/parse_number.h"
#include "system/text_limits.h"
#include "setfiles/error_window.h"
#include "setfiles/spares.h"

dosfile::RecordFile SetFile;
std::string SetFileName;
std::string BaseName;
std::string SetFilePath;
std::string InfoFilePath;
std::string FullName;
int32_t TotalCards = 0;
int16_t SetsToComplete = 0;
std::string SetsToCompleteText;
int16_t CardCount = 0;

// The base is the name before its extension. DOS names have one dot, where
// the first and the last dot are the same; on Linux a name such as
// "1990.Topps.SET" keeps "1990.Topps" so that its info file is found.
std::string BaseNameOf(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\:");
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Cut(name, kMaxSetText);
  return Cut(std::string_view(name).substr(0, dot), kMaxSetText);
}

int16_t SetsToCompleteOf(std::string_view line) {
  return static_cast<int16_t>(ParseNumber(line.substr(0, std::min(line.size(), kMaxSetsText))));
}

bool IsSetOpen() { return dosfile::IsOpen(SetFile); }

namespace {

// The rest of the open set, from the open SetFile and the info file.
void ReadOpenSet() {
  // A file larger than any set (a 1 GiB file named X.SET) is read as its
  // first kMaxSetRecords records by every way in alike, so that no report
  // or export runs on without bound.
  TotalCards = std::min(dosfile::SizeInRecords(SetFile), kMaxSetRecords) - 1;
  BaseName = BaseNameOf(SetFileName);
  const dosfile::NameOnDisk infoFile = dosfile::FindCompanion(BaseNameOf(SetFilePath), "INF");
  // A missing info file is reported under the name the set's own spelling gives it.
  InfoFilePath = infoFile.exists ? infoFile.path : BaseName + ".INF";
  dosfile::TextFile info;
  dosfile::OpenRead(info, InfoFilePath);
  FullName = dosfile::ReadLine(info, kMaxSetText);
  SetsToCompleteText = dosfile::ReadLine(info, kMaxSetsText);
  SetsToComplete = SetsToCompleteOf(SetsToCompleteText);
  dosfile::Close(info);
}

}  // namespace

namespace {

// Enough for any run of replacements another program could make meanwhile.
constexpr int kReadAttempts = 10;

// open() opens SetFileName as SetFile (false: held elsewhere, nothing open);
// then the rest of the open set is read. A replacement of the set beside it
// (the set file no longer the one named, or a replacement being committed)
// may have given the counts of one set and the info of the other: then it
// is all read again. One cut short is settled first.
template <typename Open>
bool OpenWhole(Open open) {
  for (int attempt = 1;; ++attempt) {
    CloseSetFile();
    SetFilePath = dosfile::FindOnDisk(SetFileName).path;
    if (dosfile::ReplacementUnderWay(SetFilePath) || dosfile::CompanionPending(SetFilePath)) {
      const dosfile::NameOnDisk info = dosfile::FindCompanion(BaseNameOf(SetFilePath), "INF");
      dosfile::RecoverCutShortReplacement(SetFilePath, info.exists ? info.path : BaseNameOf(SetFilePath) + ".INF");
    }
    if (!open()) return false;
    ReadOpenSet();
    if (attempt == kReadAttempts ||
        (dosfile::StillNamedAsOpened(SetFile) && !dosfile::ReplacementUnderWay(SetFilePath)))
      return true;
  }
}

}  // namespace

bool OpenSetQuietly() {
  return OpenWhole([] { return dosfile::OpenLocked(SetFile, SetFileName); });
}

void OpenSetToRead() {
  OpenWhole([] {
    dosfile::OpenForReading(SetFile, SetFileName);
    return true;
  });
}

bool LoadSet() {
  if (OpenSetQuietly()) return true;
  ShowSetError("This set is open in another CARDOLOG.", "Close it there first.");
  return false;
}

void LoadSetFrom(dosfile::RecordFile& newFile) {
  CloseSetFile();
  SetFile = std::exchange(newFile, dosfile::RecordFile{});
  SetFile.name = SetFileName;
  ReadOpenSet();
}

void ReadCardCount(int32_t n) { CardCount = dosfile::ReadRecordAt(SetFile, n); }

void ReadCardCounts(int32_t first, std::span<int16_t> counts) { dosfile::ReadRecords(SetFile, first, counts); }

void WriteCardCount(int32_t n) { dosfile::WriteRecordAt(SetFile, n, CardCount); }

void FlushSetFile() {
  if (IsSetOpen()) dosfile::Flush(SetFile);
  dosfile::Flush(SparesFile);
}

// The spares file goes with its set.
void CloseSetFile() {
  CloseSparesFile();
  if (IsSetOpen()) dosfile::Close(SetFile);
}

void ResetOpenSet() {
  CloseSetFile();
  ResetSpares();
  SetFile = dosfile::RecordFile{};
  SetFileName.clear();
  BaseName.clear();
  SetFilePath.clear();
  InfoFilePath.clear();
  FullName.clear();
  TotalCards = 0;
  SetsToComplete = 0;
  SetsToCompleteText.clear();
  CardCount = 0;
}
