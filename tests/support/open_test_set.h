// SPDX-License-Identifier: MIT
// A set pair written into the current directory and opened, on a fresh machine.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "machine.h"
#include "setfiles/open_set.h"
#include "temp_dir.h"

// A set of `cards` cards for `setsText` sets; records[n] where given, 0
// elsewhere; no spares (an earlier case's spares file is removed).
inline void OpenTestSet(int cards, const std::string& setsText, std::vector<int16_t> records = {},
                        const std::string& base = "CARDS") {
  records.resize(static_cast<std::size_t>(cards) + 1, 0);
  WriteSetFile(base + ".SET", records);
  WriteBytes(base + ".INF", "Donruss 1986\r\n" + setsText + "\r\n");
  std::remove((base + ".SPR").c_str());
  StartMachine();
  OpenSet.SetFileName = base + ".SET";
  LoadSet();
}

// Runs an operation on the keys queued so far and stops it where it waits
// for one more key; false when it ended instead.
template <typename Operation>
bool StopsWaiting(Operation operation) {
  try {
    operation();
  } catch (const screenless::KeysExhausted&) {
    return true;
  }
  return false;
}

// A screen row's text from one column on, without trailing blanks.
inline std::string TextFrom(int row, int from, int to = 80) {
  std::string text = RowBytes(row, from, to);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}
