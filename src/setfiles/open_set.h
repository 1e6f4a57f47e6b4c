// SPDX-License-Identifier: MIT
// The open set: the one set the program works on. Its counts live only in
// the set file; every read and every write of a count goes through CardCount
// and straight to the file, one 2-byte record at a time. SetFileName and
// BaseName hold a name's bytes as on disk; file_name_text::Shown makes them screen text.
// While SetFile is open it holds the set file's lock: one CARDOLOG per set.
#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dosfile.h"

constexpr std::size_t kMaxSetFileName = 64;
constexpr std::size_t kMaxSetText = 255;
constexpr std::size_t kMaxSetsText = 2;
// The most sets a collector can set out to complete: all that kMaxSetsText
// decimal digits hold.
constexpr int16_t kMostSetsToComplete = 99;
// Records 0 to 32767: the most a set has (its number of cards is 16 bits).
constexpr int32_t kMaxSetRecords = 32768;

// The open set, one record: its file, names and numbers, and the one record
// buffer. ResetOpenSet empties it.
struct OpenSetRec {
  dosfile::RecordFile SetFile;
  dosfile::RecordFile SparesFile;  // its spares (setfiles/spares.h), once they are used
  std::string SetFileName;         // as the file selector gave it, or "*.set", or a typed base name
  std::string BaseName;            // SetFileName without its extension
  std::string SetFilePath;         // the entry LoadSet opened, in its own spelling
  std::string InfoFilePath;        // the info file LoadSet read: the set file's own companion
  std::string FullName;            // line 1 of the info file
  int32_t TotalCards = 0;          // records in the set file (at most kMaxSetRecords) minus 1; -1 for an empty file
  int16_t SetsToComplete = 0;      // line 2 of the info file as a number; 0 when it is none
  std::string SetsToCompleteText;  // line 2 of the info file as it was read, at most 2 characters
  int16_t CardCount = 0;           // the one record buffer
};
extern OpenSetRec OpenSet;

// The number of sets to complete that an info file's second line gives
// when the set is opened: only its first kMaxSetsText characters are read.
int16_t SetsToCompleteOf(std::string_view line);
// A set file name without its extension.
std::string BaseNameOf(const std::string& setFileName);

bool IsSetOpen();
// Opens SetFileName and reads its info file: BaseName.INF, the one spelled
// with the set file's own base when several differ only in case. When another
// CARDOLOG has that set open, says so in an error window, waits for a key and
// returns false with no set open and the rest of the open set as it was.
bool LoadSet();
// LoadSet without a window or a key: false when another CARDOLOG has the
// set open. For the shell commands, which have no screen to say it on.
bool OpenSetQuietly();
// OpenSetQuietly for a reader that changes nothing: read only and without
// the lock, so it works beside the CARDOLOG that has the set open, and on a
// set it may not write.
void OpenSetToRead();
// The open set from newFile, a set file already under SetFileName's name and
// locked, which SetFile takes over with its lock; the old SetFile is closed.
// newFile is no longer open afterwards.
void LoadSetFrom(dosfile::RecordFile& newFile);
// Position at record n, read it into CardCount.
void ReadCardCount(int32_t n);
// The counts of cards first .. first + counts.size() - 1, in one read: for a
// pass over the cards that keeps nothing beyond it.
void ReadCardCounts(int32_t first, std::span<int16_t> counts);
// visit(card, count) for cards 1 to TotalCards, their counts read in one
// read (in pieces only for a file far larger than any set can be); nothing is
// kept afterwards. For the passes of the reports, the export and the status.
template <typename Visit>
void ForEachCardCount(Visit&& visit) {
  constexpr int32_t kCountsPerRead = 32768;
  std::vector<int16_t> counts;
  for (int32_t start = 1; start <= OpenSet.TotalCards; start += kCountsPerRead) {
    counts.resize(static_cast<std::size_t>(std::min<int32_t>(kCountsPerRead, OpenSet.TotalCards - start + 1)));
    ReadCardCounts(start, counts);
    for (std::size_t i = 0; i < counts.size(); ++i) visit(start + static_cast<int32_t>(i), counts[i]);
  }
}
// Position at record n, write CardCount into it.
void WriteCardCount(int32_t n);
// To stable storage, at the end of an operation that changed counts; the
// spares file (setfiles/spares.h) too.
void FlushSetFile();
void CloseSetFile();

void ResetOpenSet();
