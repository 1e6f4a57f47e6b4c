// SPDX-License-Identifier: MIT
// Figures for the spine: terminal bytes to paint the main screen and to move
// the light bar beside the ideal frame for the same change, the cost of
// one key through the real terminal backend (bytes, write() calls, system
// calls, wall time from key to quiet) beside its floor, the running program's
// peak memory, and start-up time at the default pace and at full speed.
// The program starts with the title screen, then the file selector; every
// run's directory holds one set pair, which is taken with Enter as soon as it
// is listed.
// It measures and prints; it judges nothing.
#include "spine_bench.h"

#include <signal.h>
#include <sys/wait.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "bench_support.h"
#include "ideal_frame.h"
#include "platform/services/services.h"
#include "platform/terminal/screenless.h"
#include "selector/file_list.h"
#include "pty_terminal.h"
#include "ui/attr.h"
#include "ui/menu.h"
#include "ui/windows.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::WorkDir;

// A figure beside the ideal frame for the same change, with the ratio, the
// limit and whether the ideal was proven by its replay.
void Beside(const char* what, std::size_t bytes, const ideal_frame::Screen& before, const ideal_frame::Screen& after) {
  const ideal_frame::Frame ideal = ideal_frame::Ideal(before, after);
  std::printf("%-63s %zu (ideal %zu, %s; ratio %.2f, limit 1.15)\n", what, bytes, ideal.bytes.size(),
              ideal.proven ? "proven in libvterm" : "NOT PROVEN", static_cast<double>(bytes) / static_cast<double>(ideal.bytes.size()));
}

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
  Beside("bytes to paint the title screen as symbols (start to quiet):", t.BytesReceived(),
         ideal_frame::Fresh(t.Rows(), t.Columns()), ideal_frame::Of(t));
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

// System calls of the running program while `act` runs, by strace; the
// total and the write() calls. False when strace cannot attach here.
struct Calls {
  long total = 0, writes = 0, reads = 0;
};
bool CountCalls(pid_t pid, const std::function<void()>& act, Calls& calls) {
  const std::string out = "/tmp/cardolog-bench-strace-" + std::to_string(getpid());
  const pid_t tracer = fork();
  if (tracer == 0) {
    const std::string target = std::to_string(pid);
    execlp("strace", "strace", "-c", "-f", "-o", out.c_str(), "-p", target.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // attached
  act();
  kill(tracer, SIGINT);
  int status = 0;
  waitpid(tracer, &status, 0);
  std::ifstream in(out);
  bool any = false;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    if (f.size() >= 5 && f.back() == "total") {
      calls.total = std::stol(f[3]);
      any = true;
    } else if (f.size() >= 5 && (f.back() == "write" || f.back() == "read")) {
      (f.back() == "write" ? calls.writes : calls.reads) = std::stol(f[3]);
    }
  }
  std::remove(out.c_str());
  return any;
}

// The bytes of the modes the program sets before its first frame (the
// alternate screen, the keypad, the hidden cursor, the mouse, bracketed
// paste): the start of what it sent, up to its bracketed paste's "on", which
// comes last. The ideal of a frame counts none of them.
std::size_t StartModes(const std::string& sent) {
  const std::size_t pasteOn = sent.find("\x1b[?2004h");
  return pasteOn == std::string::npos ? 0 : pasteOn + 8;
}

bool TerminalFigures() {
  WorkDir dir;
  ptyterm::Options options = ProgramOptions(dir.path, false);
  options.keepOutput = true;
  ptyterm::PtyTerminal t(options);
  if (!t.WaitForText("\u25BACARDS.SET") || !t.PumpUntilQuiet(200)) {
    std::printf("file selector did not appear:\n%s", t.ScreenText().c_str());
    return false;
  }
  const std::size_t selector = t.BytesReceived();
  const ideal_frame::Screen selectorScreen = ideal_frame::Of(t);
  t.PressKey(VTERM_KEY_ENTER);
  if (!t.WaitUntil([&] { return MainScreenShown(t); }) || !t.PumpUntilQuiet(200)) {
    std::printf("main screen did not appear:\n%s", t.ScreenText().c_str());
    return false;
  }
  const std::size_t modes = StartModes(t.Output());
  std::printf("%-63s %zu\n", "bytes of the terminal's modes at the start:", modes);
  Beside("bytes to paint the file selector (after the modes, to quiet):", selector - modes,
         ideal_frame::Fresh(t.Rows(), t.Columns()), selectorScreen);
  Beside("bytes to paint the main screen (Enter on the set to quiet):", t.BytesReceived() - selector, selectorScreen,
         ideal_frame::Of(t));
  std::printf("%-63s %ld kB\n", "peak RSS of the program showing the main screen (VmHWM):", VmHwmKb(t.Pid()));

  std::size_t moved = 0, ideal = 0, worstMove = 0, worstIdeal = 1;
  bool proven = true;
  for (int i = 0; i < 7; ++i) {
    const std::size_t before = t.BytesReceived();
    const ideal_frame::Screen shot = ideal_frame::Of(t);
    t.PressKey(VTERM_KEY_DOWN);
    t.WaitUntil([&] { return BarOn(t, 12 + i); });
    t.PumpUntilQuiet(50);
    const std::size_t bytes = t.BytesReceived() - before;
    const ideal_frame::Frame frame = ideal_frame::Ideal(shot, ideal_frame::Of(t));
    proven = proven && frame.proven;
    moved += bytes;
    ideal += frame.bytes.size();
    if (bytes * worstIdeal > worstMove * frame.bytes.size()) {
      worstMove = bytes;
      worstIdeal = frame.bytes.size();
    }
  }
  std::printf("%-63s %zu (ideal %zu, %s; ratio %.2f, worst move %zu to %zu, ratio %.2f; limit 1.15)\n",
              "bytes to move the bar, 7 moves (Down):", moved, ideal,
              proven ? "proven in libvterm" : "NOT PROVEN", static_cast<double>(moved) / static_cast<double>(ideal),
              worstMove, worstIdeal, static_cast<double>(worstMove) / static_cast<double>(worstIdeal));

  // One key through the real backend: from the key's bytes to the frame that
  // shows its effect, 100 bar moves round the menu.
  constexpr int kKeys = 100;
  std::vector<double> us;
  const std::size_t keysStart = t.BytesReceived();
  Calls calls;
  const bool traced = CountCalls(
      t.Pid(),
      [&] {
        for (int i = 0; i < kKeys; ++i) {
          const std::size_t before = t.BytesReceived();
          const auto start = Clock::now();
          t.PressKey(VTERM_KEY_DOWN);
          t.WaitUntil([&] { return t.BytesReceived() > before; });
          t.PumpUntilQuiet(5);
          us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
      },
      calls);
  std::printf("%-63s %.1f\n", "bytes per bar move (100 moves):",
              static_cast<double>(t.BytesReceived() - keysStart) / kKeys);
  if (traced) {
    std::printf("%-63s %.2f (floor 1), all system calls %.2f (floor 2: one read, one write), ratio %.2f\n",
                "write() calls per key:", static_cast<double>(calls.writes) / kKeys,
                static_cast<double>(calls.total) / kKeys, static_cast<double>(calls.total) / kKeys / 2.0);
  } else {
    std::printf("system calls per key: strace could not attach here\n");
  }
  std::printf("%-63s median %.0f us, min %.0f us (traced, so slower than untraced)\n",
              "wall time from a key to its frame:", Median(us), *std::min_element(us.begin(), us.end()));
  // The same keys untraced, each timed to its frame's arrival alone: the
  // wait that lets a frame settle before the next key stands outside it.
  std::vector<double> untraced;
  for (int i = 0; i < kKeys; ++i) {
    const std::size_t before = t.BytesReceived();
    const auto start = Clock::now();
    t.PressKey(VTERM_KEY_DOWN);
    t.WaitUntil([&] { return t.BytesReceived() > before; });
    untraced.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    t.PumpUntilQuiet(5);
  }
  // Its floor: the same key's round trip through the pseudo-terminal alone,
  // echoed by the line discipline to a program that never reads it.
  std::vector<double> echoed;
  {
    ptyterm::Options echo;
    echo.program = "/bin/sleep";
    echo.args = {"60"};
    echo.workdir = dir.path;
    ptyterm::PtyTerminal e(echo);
    for (int i = 0; i < kKeys; ++i) {
      const std::size_t before = e.BytesReceived();
      const auto start = Clock::now();
      e.TypeChar('x');
      e.WaitUntil([&] { return e.BytesReceived() > before; });
      echoed.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
  }
  std::printf("%-63s median %.0f us, min %.0f us (floor, a key echoed by the pty alone: median %.0f us; ratio %.2f)\n",
              "wall time from a key to its frame, untraced:", Median(untraced),
              *std::min_element(untraced.begin(), untraced.end()), Median(echoed), Median(untraced) / Median(echoed));
  t.PressKey(VTERM_KEY_ESCAPE);
  t.WaitForExit();
  return true;
}

// One digit typed into the line of Add Cards: its echo and the cursor.
bool TypedDigitFigure() {
  WorkDir dir;
  ptyterm::PtyTerminal t(ProgramOptions(dir.path, false));
  if (!ChooseTheSet(t, 3000) || !t.WaitUntil([&] { return MainScreenShown(t); })) return false;
  t.PumpUntilQuiet(100);
  t.PressKey(VTERM_KEY_ENTER);
  if (!t.WaitForText("Number -->") || !t.PumpUntilQuiet(100)) return false;
  std::vector<std::size_t> bytes, ideals;
  bool proven = true;
  for (int i = 0; i < 10; ++i) {
    const std::size_t before = t.BytesReceived();
    const ideal_frame::Screen shot = ideal_frame::Of(t);
    t.TypeChar('5');
    t.WaitUntil([&] { return t.BytesReceived() > before; });
    t.PumpUntilQuiet(30);
    bytes.push_back(t.BytesReceived() - before);
    const ideal_frame::Frame frame = ideal_frame::Ideal(shot, ideal_frame::Of(t));
    proven = proven && frame.proven;
    ideals.push_back(frame.bytes.size());
  }
  std::printf("%-63s median %.0f (ideal %.0f, %s; ratio %.2f)\n",
              "bytes to echo one typed digit (Add Cards, 10 digits):",
              Median(std::vector<double>(bytes.begin(), bytes.end())),
              Median(std::vector<double>(ideals.begin(), ideals.end())), proven ? "proven in libvterm" : "NOT PROVEN",
              Median(std::vector<double>(bytes.begin(), bytes.end())) /
                  Median(std::vector<double>(ideals.begin(), ideals.end())));
  t.TypeText("\rX\r");
  t.PressKey(VTERM_KEY_ESCAPE);
  t.WaitForExit();
  return true;
}

// The selector's scan of a directory of 10 000 set files (the list takes 255)
// beside the floor: reading the directory's names and nothing else.
bool ScanFigure() {
  WorkDir dir;
  constexpr int kFiles = 10000;
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/S%05d.SET", i);
    std::ofstream(dir.path + name) << "x";
  }
  std::vector<double> scan, bare;
  for (int run = 0; run < 5; ++run) {
    services::StartScreenless();
    auto start = Clock::now();
    ScanFiles(dir.path + "/*.set", 0);
    scan.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (FileCount != 255) return false;
    start = Clock::now();
    std::size_t names = 0;
    if (DIR* d = opendir(dir.path.c_str())) {
      while (readdir(d) != nullptr) ++names;
      closedir(d);
    }
    bare.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (names < kFiles) return false;
  }
  std::printf("%-63s median %.2f ms (floor, the names read alone: %.2f ms; ratio %.2f)\n",
              "scan of 10 000 set files for the selector's 255:", Median(scan), Median(bare),
              Median(scan) / Median(bare));
  return true;
}

// The real program's peak memory with the title picture shown and passed.
bool TitleMemory() {
  WorkDir dir;
  ptyterm::PtyTerminal t(ProgramOptions(dir.path, false, true));
  if (!t.WaitForText("\u2588") || !t.PumpUntilQuiet(200)) return false;
  t.TypeChar(' ');
  if (!ChooseTheSet(t, 3000) || !t.WaitUntil([&] { return MainScreenShown(t); })) return false;
  t.PumpUntilQuiet(100);
  std::printf("%-63s %ld kB\n", "peak RSS of the program, title shown, at the main screen:", VmHwmKb(t.Pid()));
  std::ifstream status("/proc/" + std::to_string(t.Pid()) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Threads:", 0) == 0 || line.rfind("VmSize:", 0) == 0) std::printf("  %s\n", line.c_str());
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

}  // namespace

bool SpineBench() {
  const bool title = TitleFigure();
  const bool terminal = TerminalFigures();
  const bool memory = TitleMemory();
  const bool digit = TypedDigitFigure();
  const bool scan = ScanFigure();
  return StartupTimes() && title && terminal && memory && digit && scan;
}
