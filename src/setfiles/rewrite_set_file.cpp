// SPDX-License-Identifier: MIT
#include "setfiles/rewrite_set_file.h"

#include "platform/files/dosfile.h"
#include "setfiles/open_set.h"

void RewriteSetFile(std::span<const int16_t> records, const std::function<void()>& beforeRename) {
  dosfile::Replacement replacement;
  dosfile::PrepareReplacement(replacement, OpenSet.SetFilePath, true);
  dosfile::RecordFile copy;
  dosfile::CreateLocked(copy, replacement.temp);
  copy.name = OpenSet.SetFileName;  // a failure names the user's file, not the hidden one
  dosfile::WriteRecordsAt(copy, 0, records);
  dosfile::Flush(copy);
  beforeRename();
  dosfile::CommitReplacement(replacement);
  LoadSetFrom(copy);
}
