// SPDX-License-Identifier: MIT
// What the two AddCards benches share: a fresh set on the screenless machine,
// and one timed run of AddCards over the keys queued for it.
#pragma once

// NAME.SET of `cards` cards at count 0 for `sets` sets, in the current
// directory, opened on a freshly started screenless machine.
void OpenFreshSet(int cards, int sets);

// AddCards over the queued keys: its time and the syncs it made; false (with
// the reason printed) when it waited for a key the script lacks or ended the
// program.
bool RunAddCardsTimed(double& seconds, long& syncs);
