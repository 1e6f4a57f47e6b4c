// SPDX-License-Identifier: MIT
// What the end-to-end tests of long work and of printing share: set files of
// any size written while the program shows its title (before it looks for
// sets), the way to a report from the main screen, and the ends that a run
// must obey at any moment.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "e2e_support.h"

namespace e2e {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The set CARDS: `cards` cards, each held `count` times, for `sets` sets.
inline void WriteSet(const std::string& dir, int cards, int sets, int16_t count) {
  std::string records(2 * static_cast<std::size_t>(cards + 1), '\0');
  for (int card = 1; card <= cards; ++card) {
    records[2 * static_cast<std::size_t>(card)] = static_cast<char>(count & 0xFF);
    records[2 * static_cast<std::size_t>(card) + 1] = static_cast<char>((count >> 8) & 0xFF);
  }
  WriteFile(dir + "/CARDS.SET", records);
  WriteFile(dir + "/CARDS.INF", "E2E cards\r\n" + std::to_string(sets) + "\r\n");
}

// The set T of the shell commands' tests: ten cards with counts
// 0 1 2 3 3 1 0 2 3 1, for three sets.
inline void WriteTestSet(const std::string& dir) {
  const int counts[] = {0, 0, 1, 2, 3, 3, 1, 0, 2, 3, 1};
  std::string records;
  for (const int c : counts) records += std::string{static_cast<char>(c), '\0'};
  WriteFile(dir + "/T.SET", records);
  WriteFile(dir + "/T.INF", "Topps 1990\r\n3\r\n");
}

enum class Report { Inventory = 1, Missing = 2 };

// From the main screen: the Printer menu, then the report, started with Enter.
inline bool StartReport(ptyterm::PtyTerminal& t, Report report, std::string* why) {
  for (int i = 0; i < 4; ++i) t.PressKey(VTERM_KEY_DOWN);
  t.PressKey(VTERM_KEY_ENTER);
  if (!t.WaitForText("Print List of All MISSING Cards")) {
    *why = "no Printer menu:\n" + t.ScreenText();
    return false;
  }
  // The menu starts on "Exit back"; Down wraps to its first item.
  for (int i = 0; i < static_cast<int>(report); ++i) t.PressKey(VTERM_KEY_DOWN);
  t.PressKey(VTERM_KEY_ENTER);
  if (!t.WaitForText(report == Report::Inventory ? "Press <ENTER> to print all sets." : "to abort:")) {
    *why = "no report window:\n" + t.ScreenText();
    return false;
  }
  t.PressKey(VTERM_KEY_ENTER);
  return true;
}

struct EndCase {
  const char* name;
  std::function<void(ptyterm::PtyTerminal&)> end;
  int exitCode;
  bool hangUp;  // the terminal is gone: nothing can be seen on it afterwards
};

inline const EndCase kSigterm{"SIGTERM", [](ptyterm::PtyTerminal& t) { t.SendSignal(SIGTERM); }, 143, false};
inline const EndCase kSigint{"SIGINT", [](ptyterm::PtyTerminal& t) { t.SendSignal(SIGINT); }, 130, false};
inline const EndCase kCtrlC{"CtrlC", [](ptyterm::PtyTerminal& t) { t.TypeChar('c', VTERM_MOD_CTRL); }, 130, false};
inline const EndCase kHangUp{"HangUp", [](ptyterm::PtyTerminal& t) { t.HangUp(); }, 129, true};

inline std::string EndName(const ::testing::TestParamInfo<EndCase>& param) { return param.param.name; }

// The end arrives while the program works on; the program must be gone,
// with the terminal given back. How soon is measured in bench/; the wait here
// only has to outlast a loaded machine. The cursor is not
// looked at after a window that scrolled: curses saves the cursor (ESC 7)
// around a scroll, and libvterm, unlike xterm, then takes the hidden cursor
// of that moment back when the program leaves the alternate screen.
inline void ExpectPromptEnd(ptyterm::PtyTerminal& t, const EndCase& c, bool scrolled = false) {
  c.end(t);
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running " << ptyterm::kDeadlineMs / 1000 << " s after " << c.name
                                  << ":\n"
                                  << t.ScreenText();
  EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
  EXPECT_EQ(status->code, c.exitCode);
  if (c.hangUp) return;
  EXPECT_FALSE(t.OnAltScreen());
  if (!scrolled) {
    EXPECT_TRUE(t.CursorVisible());
  }
}

}  // namespace e2e
