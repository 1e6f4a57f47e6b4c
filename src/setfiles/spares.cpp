// SPDX-License-Identifier: MIT
// The spares file is found beside the set file LoadSet opened, in its own
// spelling, when first needed; a reader opens it read-only and without a
// lock, a writer read and write: the set's lock, held by the writer, is its
// lock too. A record is written through as soon as it changes, and the file
// is among the record files synchronised before every wait; a spares file
// removed or replaced by another program while open here is the same
// run-time error as the set file would be.
#include "setfiles/spares.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <span>

#include "setfiles/open_set.h"

namespace {

bool writable = false;  // the spares file is open to write

std::string Lowered(std::string_view name) {
  std::string lowered(name);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
  return lowered;
}

// The names ending in .SPR in any case of a directory, lowered: for a reader
// that most often finds none (the status of every set of a directory), one
// pass over the directory instead of one per set. Kept until ResetSpares,
// that is for one shell command; this program's own new spares file joins it.
// nullopt for a directory that cannot be read: it is asked name by name.
std::map<std::string, std::optional<std::set<std::string>>> sparesBeside;

std::string DirectoryPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

std::string OwnPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool MayHaveSpares(const std::string& base) {
  const std::string directory = DirectoryPart(base);
  auto known = sparesBeside.find(directory);
  if (known == sparesBeside.end()) {
    std::optional<std::set<std::string>> names;
    if (DIR* dir = opendir(directory.c_str())) {
      names.emplace();
      while (const dirent* entry = readdir(dir)) {
        const std::string name = Lowered(entry->d_name);
        if (name.size() > 4 && name.ends_with(".spr")) names->insert(name);
      }
      closedir(dir);
    }
    known = sparesBeside.emplace(directory, std::move(names)).first;
  }
  return !known->second || known->second->contains(Lowered(OwnPart(base)) + ".spr");
}

// Whether the open set has a spares file, opened as asked. A writer always
// looks for it by FindCompanion's full search.
bool OpenSpares(bool toWrite) {
  if (dosfile::IsOpen(OpenSet.SparesFile) && (writable || !toWrite)) return true;
  const std::string base = BaseNameOf(OpenSet.SetFilePath);
  struct stat st {};
  if (!toWrite && lstat((base + ".SPR").c_str(), &st) != 0 && !MayHaveSpares(base)) return false;
  const dosfile::NameOnDisk found = dosfile::FindCompanion(base, "SPR");
  if (!found.exists) return false;
  if (toWrite)
    dosfile::OpenExisting(OpenSet.SparesFile, found.path);
  else
    dosfile::OpenForReading(OpenSet.SparesFile, found.path);
  writable = toWrite;
  return true;
}

// A new spares file as long as the set file, all zeros: its last record
// written gives it its length.
void MakeSpares() {
  dosfile::Create(OpenSet.SparesFile, SparesFileFor(OpenSet.SetFilePath));
  sparesBeside.erase(DirectoryPart(OpenSet.SetFilePath));
  writable = true;
  if (OpenSet.TotalCards >= 0) dosfile::WriteRecordAt(OpenSet.SparesFile, OpenSet.TotalCards, 0);
}

}  // namespace

std::string SparesFileFor(const std::string& setFilePath) {
  const std::string base = BaseNameOf(setFilePath);
  const dosfile::NameOnDisk found = dosfile::FindCompanion(base, "SPR");
  return found.exists ? found.path : base + ".SPR";
}

int32_t SparesFor(int16_t count, int16_t discards) {
  const int32_t sets = std::max<int32_t>(OpenSet.SetsToComplete, 0);
  return std::max<int32_t>(discards, 0) + std::max<int32_t>(count - sets, 0);
}

int16_t DiscardsOf(int32_t card) {
  if (card < 0 || !OpenSpares(false) || card >= dosfile::SizeInRecords(OpenSet.SparesFile)) return 0;
  return std::max<int16_t>(dosfile::ReadRecordAt(OpenSet.SparesFile, card), 0);
}

void ReadDiscards(std::vector<int16_t>& discards) {
  std::fill(discards.begin(), discards.end(), int16_t{0});
  if (discards.empty() || !OpenSpares(false)) return;
  const auto held = std::min<std::size_t>(discards.size(), static_cast<std::size_t>(dosfile::SizeInRecords(OpenSet.SparesFile)));
  dosfile::ReadRecords(OpenSet.SparesFile, 0, std::span<int16_t>(discards.data(), held));
  for (int16_t& d : discards) d = std::max<int16_t>(d, 0);
}

void AddDiscard(int32_t card) {
  if (!OpenSpares(true)) MakeSpares();
  const int16_t discards = DiscardsOf(card);
  if (discards < INT16_MAX) dosfile::WriteRecordAt(OpenSet.SparesFile, card, static_cast<int16_t>(discards + 1));
}

void TakeDiscard(int32_t card) {
  if (!OpenSpares(true)) return;
  const int16_t discards = DiscardsOf(card);
  if (discards > 0) dosfile::WriteRecordAt(OpenSet.SparesFile, card, static_cast<int16_t>(discards - 1));
}

std::vector<CardCopies> OpenSetSpares() {
  std::vector<int16_t> discards(static_cast<std::size_t>(std::max<int32_t>(OpenSet.TotalCards + 1, 0)));
  ReadDiscards(discards);
  std::vector<CardCopies> spares;
  ForEachCardCount([&](int32_t card, int16_t count) {
    const int32_t copies = SparesFor(count, discards[static_cast<std::size_t>(card)]);
    if (copies > 0) spares.push_back({card, copies});
  });
  return spares;
}

// Only the records that hold discards are written, and the last, which gives
// the file its length: the records between read as zeros.
void ResizeSpares(int16_t cards) {
  if (!OpenSpares(false)) return;
  std::vector<int16_t> discards(static_cast<std::size_t>(std::max<int16_t>(cards, 0)) + 1);
  ReadDiscards(discards);
  const std::string path = OpenSet.SparesFile.name;
  dosfile::Replacement replacement;
  dosfile::PrepareReplacement(replacement, path, true);
  dosfile::RecordFile copy;
  dosfile::Create(copy, replacement.temp);
  copy.name = path;  // a failure names the user's file, not the hidden one
  for (std::size_t card = 0; card < discards.size(); ++card)
    if (discards[card] != 0 || card + 1 == discards.size())
      dosfile::WriteRecordAt(copy, static_cast<int32_t>(card), discards[card]);
  dosfile::Close(copy);
  CloseSparesFile();
  dosfile::CommitReplacement(replacement);
}

void RemoveSparesOf(const std::string& setFilePath) {
  const dosfile::NameOnDisk found = dosfile::FindCompanion(BaseNameOf(setFilePath), "SPR");
  if (!found.exists) return;
  CloseSparesFile();
  dosfile::Erase(found.path);
  dosfile::SyncDirectoryOf(found.path);
}

void CloseSparesFile() {
  if (dosfile::IsOpen(OpenSet.SparesFile)) dosfile::Close(OpenSet.SparesFile);
  writable = false;
}

void ResetSpares() {
  CloseSparesFile();
  OpenSet.SparesFile = dosfile::RecordFile{};
  sparesBeside.clear();
}
