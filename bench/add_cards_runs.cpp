// SPDX-License-Identifier: MIT
#include "add_cards_runs.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/shell/system_state.h"
#include "bench_support.h"
#include "cards/add_cards.h"
#include "platform/services/services.h"
#include "platform/program.h"
#include "platform/files/record_files.h"
#include "setfiles/open_set.h"
#include "temp_dir.h"

// Puts a set on disk, opens it on a fresh screenless machine, and times one pass of AddCards over
// it. Both files are written before LoadSet runs, and the caller queues its keys between the two
// calls. The set stays open after the timed pass, for the caller to close.
void OpenFreshSet(int cards, int sets) {
  // One record more than the cards, so a card's number is its record number.
  WriteSetFile("NAME.SET", std::vector<int16_t>(static_cast<std::size_t>(cards) + 1, 0));
  WriteBytes("NAME.INF", "name\r\n" + std::to_string(sets) + "\r\n");
  services::StartScreenless();
  ResetSystemState();
  OpenSet.SetFileName = "NAME.SET";
  LoadSet();
}

bool RunAddCardsTimed(double& seconds, long& syncs) {
  const long syncsBefore = dosfile::RecordSyncs();
  const auto start = bench::Clock::now();
  try {
    AddCards();
  } catch (const screenless::KeysExhausted&) {
    std::printf("AddCards waited for a key the script does not have\n");
    return false;
  } catch (const program::ProgramEnd& end) {
    std::printf("AddCards ended the program: %s\n", end.message.c_str());
    return false;
  }
  seconds = bench::SecondsSince(start);
  // The counter is a running total, so the difference is this run's share.
  syncs = dosfile::RecordSyncs() - syncsBefore;
  return true;
}
