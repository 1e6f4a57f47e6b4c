// SPDX-License-Identifier: MIT
// The open record files, listed by descriptor with their written-since-sync
// flag, so that the keyboard can make every written record durable before
// the program waits; an entry lives exactly as long as its descriptor. With
// each goes the watch of its name, which keeps a record from being written
// to a file that another program has removed or replaced.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/files/record_files.h"

namespace open_record_files {

struct OpenRecordFile {
  int fd;
  std::string name;  // for the run-time error of a failed sync
  bool changed;      // written since the last sync
  // Where it was opened, and what it was there: another program may remove
  // or replace that entry while the file is open here.
  std::string path;
  dev_t device;
  ino_t inode;
  // The file's own notice of a change to its names (an inotify watch), -1
  // where there is none, kNotAskedYet before the first write (a file only
  // read needs none, and a watch costs a command from the shell more than its
  // reading); and whether a notice has come since the name was last looked
  // at. A name is looked at only after a notice, or always without a watch.
  int watch;
  bool noticed;
  // Its size when it was opened; -1 where that is not known or it has been
  // written here since.
  off_t sizeAtOpen;
};

std::vector<OpenRecordFile>& OpenFiles();
// The entry of the open descriptor fd; nullptr when none is listed.
OpenRecordFile* Entry(int fd);

// Lists f (opened under path, which was that device and inode then) in
// place of what the list may still hold for its descriptor.
void Track(const dosfile::RecordFile& f, bool changed, const std::string& path, dev_t device, ino_t inode,
           off_t sizeAtOpen = -1);
void Untrack(int fd);

enum class Naming { Same, Gone, Unknown };

// Whether the entry the file was opened under still names it.
Naming StillNamed(const OpenRecordFile& entry);

// Before every write: run-time error 2 when f's name no longer names f; f
// counts as written since its last sync.
void MarkWritten(const dosfile::RecordFile& f);

// See dosfile::UseNameWatches.
void UseNameWatches(bool on);

}  // namespace open_record_files
