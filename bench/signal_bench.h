// SPDX-License-Identifier: MIT
// The time from an end signal or Ctrl+C to the end of the running program,
// idle and while a report prints to a file or blocks on a stuck spooler.
#pragma once

bool SignalBench();
