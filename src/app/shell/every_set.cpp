// SPDX-License-Identifier: MIT
#include "app/shell/every_set.h"

#include <algorithm>

#include "platform/dos_codes.h"
#include "platform/files/dirsearch.h"
#include "platform/files/pair_replacement.h"
#include "platform/program.h"
#include "selector/file_list.h"
#include "setfiles/choose_set.h"
#include "setfiles/open_set.h"

namespace shell {

// Collects one SetReading for each set file the directory search returns, keeping a set's failure
// apart from the rest. Each name goes through the shared OpenSet globals: the name is stored, the
// set opened, read() run, the file closed. EverySetStatus then turns the collected readings into
// an exit status.
std::vector<SetReading> ReadEverySet(const std::function<void()>& read,
                                     const std::function<void(const SetReading&)>& failed) {
  const std::vector<std::string> files = AllFileNames(kSetFilesTemplate, kSetFileAttributes);
  // Checked outside the try below, so a failed directory search is raised for the whole command
  // and not booked to one set.
  if (dirsearch::DosError != dos_codes::kNoMoreFiles && dirsearch::DosError != dos_codes::kNoError)
    program::RunError(dirsearch::DosError, "search " + std::string(kSetFilesTemplate));
  std::vector<SetReading> readings;
  readings.reserve(files.size());
  for (const std::string& file : files) {
    SetReading reading;
    reading.file = file;
    try {
      OpenSet.SetFileName = file;
      OpenSetToRead();
      read();
      CloseSetFile();
    } catch (const program::ProgramEnd& end) {
      // An end caused by a signal is passed on; recording it would let the loop carry on with the
      // next set.
      if (end.bySignal) throw;
      // Reached whether the opening or read() failed, so that no file stays open when the next
      // name is stored in OpenSet.
      CloseSetFile();
      reading.failure = end.reason.empty() ? end.message : end.message + " (" + end.reason + ")";
      reading.failureCode = end.code;
      failed(reading);
    }
    readings.push_back(std::move(reading));
  }
  return readings;
}

// Held before the directory is listed: a commit cut short after the listing
// and before the lock would leave pending files that no check looks for.
std::vector<SetReading> ReadEverySetCommitsHeldOff(const std::function<void()>& read) {
  const dosfile::CommitsHeldOff held;
  return ReadEverySet(read);
}

int EverySetStatus(const std::vector<SetReading>& readings) {
  const auto read = std::find_if(readings.begin(), readings.end(), [](const SetReading& r) { return !r.failure; });
  // One readable set is enough for 0, as is an empty directory; if all fail, with codes 5 and then
  // 3, the result is 5.
  if (readings.empty() || read != readings.end()) return 0;
  return readings.front().failureCode;
}

}  // namespace shell
