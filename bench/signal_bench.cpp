// SPDX-License-Identifier: MIT
// How long the running program takes to end once it is told to: the time
// from sending SIGTERM (or typing Ctrl+C) to the end of the process as the
// pseudo-terminal harness sees it (its reap, which polls every millisecond
// once the terminal is closed). Three states: idle at the main menu's key
// wait (the floor), in the middle of the inventory of the largest set for
// 99 sets printed to a file, blocked in a hand-over to a spooler that
// never reads, and with a frame waiting for a terminal that reads nothing
// (the end then seen without reading the terminal). Each run is a fresh program in a fresh directory; the title
// screen is skipped (its font made unreadable).
// It measures and prints; it judges nothing.
#include "signal_bench.h"

#include <signal.h>
#include <sys/stat.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "pty_terminal.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::WorkDir;

constexpr int kRuns = 7;

struct SetShape {
  int cards;
  int sets;
  int16_t count;
};

void WriteSet(const std::string& dir, const SetShape& shape) {
  std::string records(2 * static_cast<std::size_t>(shape.cards + 1), '\0');
  for (int card = 1; card <= shape.cards; ++card) {
    records[2 * static_cast<std::size_t>(card)] = static_cast<char>(shape.count & 0xFF);
    records[2 * static_cast<std::size_t>(card) + 1] = static_cast<char>((shape.count >> 8) & 0xFF);
  }
  std::ofstream(dir + "/CARDS.SET", std::ios::binary) << records;
  std::ofstream(dir + "/CARDS.INF", std::ios::binary) << "Bench cards\r\n" << shape.sets << "\r\n";
}

ptyterm::Options ProgramOptions(const std::string& dir, const std::string& printer) {
  ptyterm::Options options;
  options.program = CARDOLOG_BINARY;
  options.workdir = dir;
  options.env = {{"TERM", "xterm-256color"},
                 {"LC_ALL", "C.UTF-8"},
                 {"CARDOLOG_PACING", "off"},
                 {"CARDOLOG_PRINTER", printer},
                 {"CARDOLOG_GOTHIC_FONT", dir + "/no-such-font.jhf"}};
  options.unset = {"NO_COLOR"};
  return options;
}

bool ToMainScreen(ptyterm::PtyTerminal& t) {
  if (!t.WaitForText("\u25BACARDS.SET", 5000)) return false;
  t.PressKey(VTERM_KEY_ENTER);
  return t.WaitForText("Quit CARDOLOG", 5000) && t.PumpUntilQuiet(50, 5000);
}

// The inventory from the main screen, running once its second page is under way.
bool ToInventory(ptyterm::PtyTerminal& t) {
  for (int i = 0; i < 4; ++i) t.PressKey(VTERM_KEY_DOWN);
  t.PressKey(VTERM_KEY_ENTER);
  if (!t.WaitForText("Print List of All Cards", 5000)) return false;
  t.PressKey(VTERM_KEY_DOWN);
  t.PressKey(VTERM_KEY_ENTER);
  if (!t.WaitForText("Press <ENTER> to print all sets.", 5000)) return false;
  t.PressKey(VTERM_KEY_ENTER);
  if (!t.WaitForText("Printing for Set #2", 10000)) return false;
  t.WaitUntil([] { return false; }, 100);
  return true;
}

// The terminal stops reading and the window is resized until the pty is
// full and the program waits to write a frame.
bool StallTheTerminal(ptyterm::PtyTerminal& t) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
  int resizes = 0;
  while (!t.OutputFull()) {
    if (Clock::now() > deadline) return false;
    t.Resize(25, 80 + (++resizes % 2));
    poll(nullptr, 0, 5);
  }
  t.Resize(25, 80 + (++resizes % 2));
  while (!(t.OutputFull() && t.AsleepWithKeysRead())) {
    if (Clock::now() > deadline) return false;
    poll(nullptr, 0, 1);
  }
  return true;
}

struct State {
  const char* name;
  SetShape shape;
  std::string printer;
  bool report;   // else idle at the main menu
  bool stalled;  // a frame waits for a terminal that reads nothing
};

struct End {
  const char* name;
  std::function<void(ptyterm::PtyTerminal&)> send;
  int code;
};

// One run: seconds from the end sent to the process gone, or a negative
// number when the run went wrong (then it says why).
double Latency(const State& state, const End& end) {
  WorkDir dir;
  WriteSet(dir.path, state.shape);
  const std::string script = dir.path + "/stuck.sh";
  std::ofstream(script) << "#!/bin/sh\nexec sleep 30\n";
  chmod(script.c_str(), 0755);
  ptyterm::PtyTerminal t(ProgramOptions(dir.path, state.printer));
  if (!ToMainScreen(t) || (state.report && !ToInventory(t)) || (state.stalled && !StallTheTerminal(t))) {
    std::printf("  %s: did not get there:\n%s\n", state.name, t.ScreenText().c_str());
    return -1;
  }
  const Clock::time_point sent = Clock::now();
  end.send(t);
  Clock::time_point ended{};
  const auto status = state.stalled ? t.WaitForExitUnread(&ended, 10000) : t.WaitForExit(10000);
  const double seconds = state.stalled ? std::chrono::duration<double>(ended - sent).count() : bench::SecondsSince(sent);
  if (!status || !status->exited || status->code != end.code) {
    std::printf("  %s, %s: did not end with %d\n", state.name, end.name, end.code);
    return -1;
  }
  return seconds;
}

}  // namespace

bool SignalBench() {
  const State floor{"idle at the main menu (floor)", {10, 2, 0}, "report.prn", false, false};
  const State states[] = {
      floor,
      {"inventory 32767 cards x 99 sets to a file", {32767, 99, 99}, "report.prn", true, false},
      {"inventory blocked on a spooler that never reads", {2000, 3, 3}, "|./stuck.sh", true, false},
      {"a frame waiting on a terminal that reads nothing", {10, 2, 0}, "report.prn", false, true},
  };
  const End ends[] = {
      {"SIGTERM", [](ptyterm::PtyTerminal& t) { t.SendSignal(SIGTERM); }, 143},
      {"Ctrl+C", [](ptyterm::PtyTerminal& t) { t.TypeChar('c', VTERM_MOD_CTRL); }, 130},
  };
  std::printf("end sent -> process gone, %d runs each, milliseconds\n", kRuns);
  bool ok = true;
  for (const End& end : ends) {
    double floorMedian = 0;
    for (const State& state : states) {
      std::vector<double> ms;
      for (int run = 0; run < kRuns; ++run) {
        const double seconds = Latency(state, end);
        if (seconds < 0) {
          ok = false;
          break;
        }
        ms.push_back(seconds * 1000);
      }
      if (ms.empty()) continue;
      const double median = Median(ms);
      if (&state == &states[0]) floorMedian = median;
      double worst = 0;
      for (double m : ms) worst = std::max(worst, m);
      std::printf("  %-8s %-49s median %6.1f  min %6.1f  max %6.1f  ratio to floor %.2f\n", end.name, state.name,
                  median, bench::Min(ms), worst, floorMedian > 0 ? median / floorMedian : 0.0);
    }
  }
  return ok;
}
