// Figures for the spine: terminal bytes to paint the main screen and to move
// the light bar, in-process cost of a MenuSelect key, the running program's
// peak memory, and start-up time at the default pace and at full speed.
// The program starts with the title screen, then the file selector; every
// run's directory holds one set pair, which is taken with Enter as soon as it
// is listed.
// It measures and prints; it judges nothing.
#include "spine_bench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/headless.h"
#include "pty_terminal.h"
#include "ui/attr.h"
#include "ui/menu.h"
#include "ui/windows.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::WorkDir;

// The title screen is skipped (its font made unreadable) unless asked for, so
// that the other figures measure the text screens alone.
ptyterm::Options ProgramOptions(const std::string& dir, bool paced, bool title = false) {
  std::ofstream(dir + "/CARDS.SET", std::ios::binary) << std::string(22, '\0');
  std::ofstream(dir + "/CARDS.INF", std::ios::binary) << "Bench cards\r\n2\r\n";
  ptyterm::Options options;
  options.program = CARDOLOG_BINARY;
  options.workdir = dir;
  options.env = {{"TERM", "xterm-256color"}, {"LC_ALL", "C.UTF-8"}};
  options.unset = {"NO_COLOR", "CARDOLOG_PACING"};
  if (!paced) options.env.emplace_back("CARDOLOG_PACING", "off");
  if (!title) options.env.emplace_back("CARDOLOG_GOTHIC_FONT", dir + "/no-such-font.jhf");
  return options;
}

// Bytes of the title picture as block and sextant symbols.
bool TitleFigure() {
  WorkDir dir;
  ptyterm::PtyTerminal t(ProgramOptions(dir.path, false, true));
  if (!t.WaitForText("\u2588") || !t.PumpUntilQuiet(200)) {
    std::printf("title screen did not appear:\n%s", t.ScreenText().c_str());
    return false;
  }
  std::printf("%-63s %zu\n", "bytes to paint the title screen as symbols (start to quiet):", t.BytesReceived());
  t.TypeChar(' ');
  return t.WaitForText("\u25BACARDS.SET");
}

bool BarOn(const ptyterm::PtyTerminal& t, int row) {
  for (int column = 21; column <= 58; ++column)
    if (t.CellAt(row, column).bg != 7) return false;
  return true;
}

bool MainScreenShown(const ptyterm::PtyTerminal& t) { return t.FindRow("Quit CARDOLOG") == 18 && BarOn(t, 11); }

bool ChooseTheSet(ptyterm::PtyTerminal& t, int timeoutMs) {
  if (!t.WaitForText("\u25BACARDS.SET", timeoutMs)) return false;
  t.PressKey(VTERM_KEY_ENTER);
  return true;
}

long VmHwmKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

bool TerminalFigures() {
  WorkDir dir;
  ptyterm::PtyTerminal t(ProgramOptions(dir.path, false));
  if (!t.WaitForText("\u25BACARDS.SET") || !t.PumpUntilQuiet(200)) {
    std::printf("file selector did not appear:\n%s", t.ScreenText().c_str());
    return false;
  }
  const std::size_t selector = t.BytesReceived();
  t.PressKey(VTERM_KEY_ENTER);
  if (!t.WaitUntil([&] { return MainScreenShown(t); }) || !t.PumpUntilQuiet(200)) {
    std::printf("main screen did not appear:\n%s", t.ScreenText().c_str());
    return false;
  }
  const std::size_t paint = t.BytesReceived() - selector;
  std::printf("%-63s %zu\n", "bytes to paint the file selector (start to quiet, pacing off):", selector);
  std::printf("%-63s %zu\n", "bytes to paint the main screen (Enter on the set to quiet):", paint);
  std::printf("%-63s %ld kB\n", "peak RSS of the program showing the main screen (VmHWM):", VmHwmKb(t.Pid()));

  std::vector<std::size_t> moves;
  for (int i = 0; i < 7; ++i) {
    const std::size_t before = t.BytesReceived();
    t.PressKey(VTERM_KEY_DOWN);
    t.WaitUntil([&] { return BarOn(t, 12 + i); });
    t.PumpUntilQuiet(50);
    moves.push_back(t.BytesReceived() - before);
  }
  std::printf("%-63s min %zu, max %zu\n", "bytes to move the bar once (Down, 7 moves):",
              *std::min_element(moves.begin(), moves.end()), *std::max_element(moves.begin(), moves.end()));
  t.PressKey(VTERM_KEY_ESCAPE);
  t.WaitForExit();
  return true;
}

bool StartupTimes() {
  for (const bool paced : {true, false}) {
    std::vector<double> ms;
    for (int run = 0; run < 5; ++run) {
      WorkDir dir;
      const auto start = Clock::now();
      ptyterm::PtyTerminal t(ProgramOptions(dir.path, paced));
      if (!ChooseTheSet(t, 10000) || !t.WaitUntil([&] { return MainScreenShown(t); }, 10000)) {
        std::printf("main screen did not appear (%s)\n", paced ? "paced" : "pacing off");
        return false;
      }
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("wall time, start to main screen (set taken at once), %-14s median %7.1f ms, min %7.1f ms (5 runs)\n",
                paced ? "default pace:" : "pacing off:", Median(ms), *std::min_element(ms.begin(), ms.end()));
  }
  return true;
}

bool MenuSelectCost() {
  constexpr int kKeys = 200000;
  std::vector<double> nsPerKey;
  for (int run = 0; run < 5; ++run) {
    headless::Start();
    ResetWindows();
    OpenWindow(10, 20, 10, 40, MakeAttr(15, 1), 4, 2, 1);
    MenuRec menu;
    for (int i = 1; i <= 8; ++i) SetMenuItem(menu, i, "Item " + std::to_string(i));
    menu.Count = 8;
    menu.Start = 1;
    std::vector<keyboard::PcKey> keys(kKeys, keyboard::Extended(keyboard::scan::Down));
    keys.push_back(keyboard::Plain(13));
    headless::Type(keys);
    const auto start = Clock::now();
    const int chosen = MenuSelect(menu);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    nsPerKey.push_back(ns / (kKeys + 1));
    if (chosen != kKeys % 8 + 1) {
      std::printf("unexpected item %d\n", chosen);
      return false;
    }
  }
  std::printf("in-process time per MenuSelect key (pacing off, %d keys): median %.0f ns, min %.0f ns\n", kKeys + 1,
              Median(nsPerKey), *std::min_element(nsPerKey.begin(), nsPerKey.end()));
  return true;
}

}  // namespace

bool SpineBench() {
  const bool title = TitleFigure();
  const bool terminal = TerminalFigures();
  const bool menu = MenuSelectCost();
  return StartupTimes() && title && terminal && menu;
}
