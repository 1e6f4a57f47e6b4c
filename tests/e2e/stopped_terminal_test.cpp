// SPDX-License-Identifier: MIT
// A terminal that takes no output for a while, or never again (a paused
// window, copy mode, a stalled link), and a program stopped while the user
// types and resizes: the end signals still end the run cleanly, and a line
// typed before a shrink is not lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "e2e_support.h"

namespace {

using ptyterm::PtyTerminal;

// Whether the process is stopped, as its state in /proc says.
bool Stopped(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const std::size_t end = line.rfind(')');
  return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'T';
}

// The user's modes are back: line editing and echo.
bool ModesGivenBack(const PtyTerminal& t) {
  const termios modes = t.Modes();
  return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0 && (modes.c_lflag & ISIG) != 0;
}

// A session on the main screen whose terminal then takes no output while
// the program has drawing to do: it waits in a write.
void StallOnTheTerminal(PtyTerminal& t, int barMoves) {
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why, 5000)) << why;
  ASSERT_TRUE(t.PumpUntilQuiet(50, 5000));
  t.StopOutput(true);
  // The bar drawn down and up again, row of cells by row of cells.
  for (int i = 0; i < barMoves; ++i) t.PressKey(i % 2 == 0 ? VTERM_KEY_DOWN : VTERM_KEY_UP);
  // Keys are read while a frame waits, so the program sleeps with the keys read.
  ASSERT_TRUE(t.WaitUntil([&] { return t.OutputFull() && t.AsleepWithKeysRead(); }, 5000))
      << "the program never waited on the terminal";
}

struct Ending {
  const char* name;
  std::function<void(PtyTerminal&)> end;
  int exitCode;
};

class PausedTerminal : public ::testing::TestWithParam<Ending> {};

// A frame's write waits for the paused terminal when the end comes: the
// program ends with 128 + N, not by an abort, and gives the terminal back.
TEST_P(PausedTerminal, EndsWith128PlusTheSignalAndGivesTheTerminalBack) {
  e2e::Launch launch;
  launch.paced = true;
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  ASSERT_NO_FATAL_FAILURE(StallOnTheTerminal(t, 6));
  GetParam().end(t);
  t.StopOutput(false);
  const auto status = t.WaitForExit(5000);
  ASSERT_TRUE(status.has_value()) << "still running:\n" << t.ScreenText();
  EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
  EXPECT_EQ(status->code, GetParam().exitCode);
  EXPECT_TRUE(ModesGivenBack(t));
  EXPECT_FALSE(t.OnAltScreen());
  EXPECT_FALSE(t.MouseReports());
  EXPECT_TRUE(t.CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, PausedTerminal,
    ::testing::Values(Ending{"SIGTERM", [](PtyTerminal& term) { term.SendSignal(SIGTERM); }, 143},
                      Ending{"SIGHUP", [](PtyTerminal& term) { term.SendSignal(SIGHUP); }, 129},
                      Ending{"CtrlC", [](PtyTerminal& term) { term.TypeChar('c', VTERM_MOD_CTRL); }, 130}),
    [](const auto& param) { return std::string(param.param.name); });

// A terminal that never takes output again cannot keep the program alive:
// the way out gives up on it, and the modes are given back all the same.
TEST(StoppedTerminal, AnEndSignalEndsTheProgramWhileTheOutputStaysStopped) {
  for (const bool paced : {false, true}) {
    SCOPED_TRACE(paced ? "paced" : "at full speed");
    e2e::Launch launch;
    launch.paced = paced;
    e2e::Session session(launch);
    PtyTerminal& t = *session.term;
    ASSERT_NO_FATAL_FAILURE(StallOnTheTerminal(t, 1));
    t.SendSignal(SIGTERM);
    const auto status = t.WaitForExit(5000);
    t.StopOutput(false);
    ASSERT_TRUE(status.has_value()) << "still running with the output stopped";
    EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
    EXPECT_EQ(status->code, 143);
    EXPECT_TRUE(ModesGivenBack(t));
  }
}

constexpr const char* kNotice = "CARDOLOG needs a terminal of at least 80 x 24;";

// The program is stopped (SIGSTOP) while a card line is typed and the
// window shrinks; it reads the line before it takes the new size, so the
// card is filed, once, and the window may grow back.
TEST(StoppedProgram, ALineTypedBeforeAShrinkIsFiledOnce) {
  e2e::Launch launch;
  launch.cards = 20;
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::OpenAddCards(t, &why)) << why;
  ASSERT_TRUE(t.PumpUntilQuiet(50));
  t.SendSignal(SIGSTOP);
  ASSERT_TRUE(t.WaitUntil([&] { return Stopped(t.Pid()); }));
  t.TypeText("7\r");
  t.Resize(20, 70);
  t.SendSignal(SIGCONT);
  ASSERT_TRUE(t.WaitForText(kNotice)) << t.ScreenText();
  t.Resize(25, 80);
  ASSERT_TRUE(t.WaitForText("Number -->")) << t.ScreenText();
  const std::string set = session.dir.path + "/CARDS.SET";
  ASSERT_TRUE(t.WaitUntil([&] { return e2e::Counts(set)[7] == 1; })) << t.ScreenText();
  t.TypeText("X\r");
  ASSERT_TRUE(t.WaitForText("Quit CARDOLOG")) << t.ScreenText();
  std::vector<int> wanted(21, 0);
  wanted[7] = 1;
  EXPECT_EQ(e2e::Counts(set), wanted);
}

// The other way round: the notice is on the screen, the window grows and a
// line is typed while the program is stopped (busy, not scheduled). The line
// was typed at a size that shows the screen, so it is kept, not dropped as
// keys typed at the notice are.
TEST(StoppedProgram, ALineTypedAfterTheWindowGrewBackIsKept) {
  e2e::Launch launch;
  launch.cards = 20;
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::OpenAddCards(t, &why)) << why;
  t.Resize(20, 70);
  ASSERT_TRUE(t.WaitForText(kNotice)) << t.ScreenText();
  ASSERT_TRUE(t.PumpUntilQuiet(50));
  t.SendSignal(SIGSTOP);
  ASSERT_TRUE(t.WaitUntil([&] { return Stopped(t.Pid()); }));
  t.Resize(25, 80);
  t.TypeText("7\r");
  t.SendSignal(SIGCONT);
  const std::string set = session.dir.path + "/CARDS.SET";
  ASSERT_TRUE(t.WaitUntil([&] { return e2e::Counts(set)[7] == 1; })) << "the line was dropped:\n" << t.ScreenText();
  ASSERT_TRUE(t.WaitForText("FILE:  Set #1")) << t.ScreenText();
}

// CARDOLOG's pid, a child of the shell in the terminal; -1 for none.
pid_t ChildOf(pid_t shell) {
  std::ifstream in("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children");
  pid_t child = -1;
  in >> child;
  return child;
}

bool Gone(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const std::size_t end = line.rfind(')');
  return !in || end == std::string::npos || end + 2 >= line.size() || line[end + 2] == 'Z';
}

// The font that makes the title screen, made unreadable: no title, and a
// line about it on stderr after the end.
constexpr const char* kNoTitle = "CARDOLOG_GOTHIC_FONT=/nonexistent ";

// CARDOLOG started from bash (the command line after the shell's settings)
// and suspended with Ctrl+Z; its pid.
pid_t SuspendedFromTheShell(e2e::Session& session, const std::string& settings = "") {
  PtyTerminal& t = *session.term;
  if (!t.WaitForText("$ ")) return -1;
  // set -b: the shell tells of a job's change of state at once.
  t.TypeText("set -b; " + settings + CARDOLOG_BINARY + "\r");
  std::string why;
  const bool titled = settings.find(kNoTitle) == std::string::npos;
  if (titled ? !e2e::WaitForMainScreen(t, &why)
             : !(t.WaitForText("\u25BACARDS.SET") && (t.PressKey(VTERM_KEY_ENTER), t.WaitForText("Quit CARDOLOG")) &&
                 t.WaitForInputTaken())) {
    ADD_FAILURE() << why << t.ScreenText();
    return -1;
  }
  const pid_t pid = ChildOf(t.Pid());
  t.SendBytes("\x1a");
  if (!t.WaitUntil([&] { return Stopped(pid) && !t.OnAltScreen(); })) {
    ADD_FAILURE() << "not suspended:\n" << t.ScreenText();
    return -1;
  }
  return pid;
}

// kill %1 sends the end signal, then SIGCONT, to the stopped job in the
// background: the program ends then and there, without taking the shell's
// terminal back first (which would stop it again for good), and the set is
// free. Under stty tostop the line it has for stderr does not stop it either.
TEST(SuspendedProgram, EndedFromTheShellEndsAtOnce) {
  if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash to suspend the program in";
  for (const std::string& settings : {std::string(), std::string("stty tostop; ") + kNoTitle}) {
    SCOPED_TRACE(settings);
    e2e::Launch launch;
    launch.shell = true;
    e2e::Session session(launch);
    PtyTerminal& t = *session.term;
    const pid_t pid = SuspendedFromTheShell(session, settings);
    ASSERT_GT(pid, 0);
    t.TypeText("kill %1\r");
    EXPECT_TRUE(t.WaitUntil([&] { return Gone(pid); })) << "still there, stopped: " << Stopped(pid) << "\n"
                                                        << t.ScreenText();
    EXPECT_FALSE(t.OnAltScreen());
    if (!settings.empty()) {
      EXPECT_TRUE(t.WaitForText("cardolog: no title screen")) << t.ScreenText();
    }
    const auto add = e2e::RunCaptured({"add", "CARDS", "7"}, session.dir.path);
    ASSERT_TRUE(add.has_value());
    EXPECT_EQ(add->status.code, 0) << add->err;
  }
}

// bg continues the job in the background: it stops again without taking
// the terminal, until fg brings it to the foreground and its screen back.
TEST(SuspendedProgram, ContinuedInTheBackgroundWaitsForTheForeground) {
  if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash to suspend the program in";
  e2e::Launch launch;
  launch.shell = true;
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  const pid_t pid = SuspendedFromTheShell(session);
  ASSERT_GT(pid, 0);
  t.TypeText("bg\r");
  // The shell tells of the second stop on a row of its own.
  const auto stops = [&] {
    int n = 0;
    for (int row = 1; row <= t.Rows(); ++row) n += t.RowText(row).find("Stopped") != std::string::npos;
    return n;
  };
  ASSERT_TRUE(t.WaitUntil([&] { return Stopped(pid) && stops() == 2; })) << t.ScreenText();
  EXPECT_FALSE(t.OnAltScreen());
  t.TypeText("fg\r");
  ASSERT_TRUE(t.WaitUntil([&] { return t.OnAltScreen() && t.FindRow("Quit CARDOLOG") != 0; })) << t.ScreenText();
  t.PressKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.WaitUntil([&] { return Gone(pid); })) << t.ScreenText();
}

}  // namespace
