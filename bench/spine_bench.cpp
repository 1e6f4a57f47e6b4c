// Figures for the spine: terminal bytes to paint the main screen and to move
// the light bar, in-process cost of a MenuSelect key, the running program's
// peak memory, and start-up time at the default pace and at full speed.
// It measures and prints; it judges nothing.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "pty_terminal.h"
#include "ui/attr.h"
#include "ui/menu.h"
#include "ui/windows.h"

namespace {

using Clock = std::chrono::steady_clock;

struct WorkDir {
  WorkDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cardolog-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~WorkDir() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

ptyterm::Options ProgramOptions(const std::string& dir, bool paced) {
  ptyterm::Options options;
  options.program = CARDOLOG_BINARY;
  options.workdir = dir;
  options.env = {{"TERM", "xterm-256color"}, {"LC_ALL", "C.UTF-8"}};
  options.unset = {"NO_COLOR", "CARDOLOG_PACING"};
  if (!paced) options.env.emplace_back("CARDOLOG_PACING", "off");
  return options;
}

bool BarOn(const ptyterm::PtyTerminal& t, int row) {
  for (int column = 21; column <= 58; ++column)
    if (t.CellAt(row, column).bg != 7) return false;
  return true;
}

bool MainScreenShown(const ptyterm::PtyTerminal& t) { return t.FindRow("Quit CARDOLOG") == 18 && BarOn(t, 11); }

long VmHwmKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void TerminalFigures() {
  WorkDir dir;
  ptyterm::PtyTerminal t(ProgramOptions(dir.path, false));
  if (!t.WaitUntil([&] { return MainScreenShown(t); }) || !t.PumpUntilQuiet(200)) {
    std::printf("main screen did not appear:\n%s", t.ScreenText().c_str());
    return;
  }
  const std::size_t paint = t.BytesReceived();
  std::printf("bytes to paint the main screen (start to quiet, pacing off): %zu\n", paint);
  std::printf("peak RSS of the program showing the main screen (VmHWM):    %ld kB\n", VmHwmKb(t.Pid()));

  std::vector<std::size_t> moves;
  for (int i = 0; i < 7; ++i) {
    const std::size_t before = t.BytesReceived();
    t.PressKey(VTERM_KEY_DOWN);
    t.WaitUntil([&] { return BarOn(t, 12 + i); });
    t.PumpUntilQuiet(50);
    moves.push_back(t.BytesReceived() - before);
  }
  std::printf("bytes to move the bar once (Down, 7 moves):                 min %zu, max %zu\n",
              *std::min_element(moves.begin(), moves.end()), *std::max_element(moves.begin(), moves.end()));
  t.PressKey(VTERM_KEY_ESCAPE);
  t.WaitForExit();
}

void StartupTimes() {
  for (const bool paced : {true, false}) {
    std::vector<double> ms;
    for (int run = 0; run < 5; ++run) {
      WorkDir dir;
      const auto start = Clock::now();
      ptyterm::PtyTerminal t(ProgramOptions(dir.path, paced));
      if (!t.WaitUntil([&] { return MainScreenShown(t); }, 10000)) {
        std::printf("main screen did not appear (%s)\n", paced ? "paced" : "pacing off");
        return;
      }
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("wall time, start to main screen, %-14s median %7.1f ms, min %7.1f ms (5 runs)\n",
                paced ? "default pace:" : "pacing off:", Median(ms), *std::min_element(ms.begin(), ms.end()));
  }
}

void MenuSelectCost() {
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
    if (chosen != kKeys % 8 + 1) std::printf("unexpected item %d\n", chosen);
  }
  std::printf("in-process time per MenuSelect key (pacing off, %d keys): median %.0f ns, min %.0f ns\n", kKeys + 1,
              Median(nsPerKey), *std::min_element(nsPerKey.begin(), nsPerKey.end()));
}

}  // namespace

int main() {
  TerminalFigures();
  MenuSelectCost();
  StartupTimes();
  return 0;
}
