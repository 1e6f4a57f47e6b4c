// SPDX-License-Identifier: MIT
#include "setfiles/open_set.h"

#include <algorithm>
#include <utility>

#include "system/parse_number.h"
#include "system/text_limits.h"
#include "setfiles/error_window.h"
#include "setfiles/spares.h"

OpenSetRec OpenSet;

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

bool IsSetOpen() { return dosfile::IsOpen(OpenSet.SetFile); }

namespace {

// The rest of the open set, from the open SetFile and the info file.
void ReadOpenSet(int32_t records) {
  // A file larger than any set (a 1 GiB file named X.SET) is read as its
  // first kMaxSetRecords records by every way in alike, so that no report
  // or export runs on without bound.
  OpenSet.TotalCards = std::min(records, kMaxSetRecords) - 1;
  OpenSet.BaseName = BaseNameOf(OpenSet.SetFileName);
  dosfile::TextFile info;
  // The companion of the set's own spelling is the one FindCompanion finds
  // first, and opening it says whether it is there.
  OpenSet.InfoFilePath = BaseNameOf(OpenSet.SetFilePath) + ".INF";
  if (!dosfile::OpenReadIfThere(info, OpenSet.InfoFilePath)) {
    const dosfile::NameOnDisk infoFile = dosfile::FindCompanion(BaseNameOf(OpenSet.SetFilePath), "INF");
    // A missing info file is reported under the name the set's own spelling gives it.
    OpenSet.InfoFilePath = infoFile.exists ? infoFile.path : OpenSet.BaseName + ".INF";
    if (infoFile.exists)
      dosfile::OpenRead(info, OpenSet.InfoFilePath, infoFile);
    else
      dosfile::OpenRead(info, OpenSet.InfoFilePath);
  }
  OpenSet.FullName = dosfile::ReadLine(info, kMaxSetText);
  OpenSet.SetsToCompleteText = dosfile::ReadLine(info, kMaxSetsText);
  OpenSet.SetsToComplete = SetsToCompleteOf(OpenSet.SetsToCompleteText);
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
// is all read again. One cut short is settled first. open(found) has what
// the name was found as; the set's size is the one records(SetFile) gives
// once it is open.
template <typename Open, typename Records>
bool OpenWhole(Open open, Records records) {
  for (int attempt = 1;; ++attempt) {
    CloseSetFile();
    const dosfile::NameOnDisk found = dosfile::FindOnDisk(OpenSet.SetFileName);
    OpenSet.SetFilePath = found.path;
    // Worked out once: the same names are looked at again after reading.
    const dosfile::PendingNames pending = dosfile::PendingNamesFor(found);
    if (dosfile::ReplacementUnderWay(pending) || dosfile::CompanionPending(pending)) {
      const dosfile::NameOnDisk info = dosfile::FindCompanion(BaseNameOf(OpenSet.SetFilePath), "INF");
      dosfile::RecoverCutShortReplacement(OpenSet.SetFilePath, info.exists ? info.path : BaseNameOf(OpenSet.SetFilePath) + ".INF");
    }
    if (!open(found)) return false;
    ReadOpenSet(records(OpenSet.SetFile));
    // With commits held off and nothing pending, no pair can have taken the
    // names meanwhile; a single file that did (a resized or imported set
    // file, a changed info file) leaves what was read one set whole.
    if (attempt == kReadAttempts || pending.noneThere ||
        (dosfile::StillNamedAsOpened(OpenSet.SetFile) && !dosfile::ReplacementUnderWay(pending)))
      return true;
  }
}

}  // namespace

// The size is looked at once the lock is held: a writer before it may have
// grown the file since it was opened.
bool OpenSetQuietly() {
  return OpenWhole([](const dosfile::NameOnDisk&) { return dosfile::OpenLocked(OpenSet.SetFile, OpenSet.SetFileName); },
                   dosfile::SizeInRecords);
}

// A reader holds no lock: the size when it was opened is as good as any.
void OpenSetToRead() {
  OpenWhole(
      [](const dosfile::NameOnDisk& found) {
        dosfile::OpenForReading(OpenSet.SetFile, OpenSet.SetFileName, found);
        return true;
      },
      dosfile::SizeInRecordsAtOpen);
}

bool LoadSet() {
  if (OpenSetQuietly()) return true;
  ShowSetError("This set is open in another CARDOLOG.", "Close it there first.");
  return false;
}

void LoadSetFrom(dosfile::RecordFile& newFile) {
  CloseSetFile();
  OpenSet.SetFile = std::exchange(newFile, dosfile::RecordFile{});
  OpenSet.SetFile.name = OpenSet.SetFileName;
  ReadOpenSet(dosfile::SizeInRecords(OpenSet.SetFile));
}

void ReadCardCount(int32_t n) { OpenSet.CardCount = dosfile::ReadRecordAt(OpenSet.SetFile, n); }

void ReadCardCounts(int32_t first, std::span<int16_t> counts) { dosfile::ReadRecords(OpenSet.SetFile, first, counts); }

void WriteCardCount(int32_t n) { dosfile::WriteRecordAt(OpenSet.SetFile, n, OpenSet.CardCount); }

void FlushSetFile() {
  if (IsSetOpen()) dosfile::Flush(OpenSet.SetFile);
  dosfile::Flush(OpenSet.SparesFile);
}

// The spares file goes with its set.
void CloseSetFile() {
  CloseSparesFile();
  if (IsSetOpen()) dosfile::Close(OpenSet.SetFile);
}

void ResetOpenSet() {
  CloseSetFile();
  ResetSpares();
  OpenSet.SetFile = dosfile::RecordFile{};
  OpenSet.SetFileName.clear();
  OpenSet.BaseName.clear();
  OpenSet.SetFilePath.clear();
  OpenSet.InfoFilePath.clear();
  OpenSet.FullName.clear();
  OpenSet.TotalCards = 0;
  OpenSet.SetsToComplete = 0;
  OpenSet.SetsToCompleteText.clear();
  OpenSet.CardCount = 0;
}
