// SPDX-License-Identifier: MIT
// The other ways a run goes: ended by a signal or by the terminal going away,
// a terminal too small or resized, and the command line.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using ptyterm::PtyTerminal;

struct SignalCase {
  const char* name;
  std::function<void(PtyTerminal&)> end;
  int exitCode;
};

class EndedBySignal : public ::testing::TestWithParam<SignalCase> {};

// The terminal is given back and the last screen stays on it, whatever ends the run.
TEST_P(EndedBySignal, ExitsWith128PlusSignalAndLeavesTheScreen) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  t.PressKey(VTERM_KEY_DOWN);
  ASSERT_TRUE(t.WaitUntil([&] { return t.CellAt(12, 40).bg == 7; }));
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();

  GetParam().end(t);
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running:\n" << t.ScreenText();
  EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
  EXPECT_EQ(status->code, GetParam().exitCode);
  EXPECT_FALSE(t.OnAltScreen());
  EXPECT_TRUE(t.CursorVisible());
  // The printed screen, perhaps scrolled by a row, with the bar on item 2.
  const int title = t.FindRow("[ MAIN MENU ]");
  ASSERT_TRUE(title == 10 || title == 9) << t.ScreenText();
  EXPECT_EQ(t.CellAt(title + 2, 40).bg, 7) << t.ScreenText();
  EXPECT_EQ(t.CellAt(title + 1, 40).bg, 4);
  EXPECT_EQ(t.CellAt(title - 6, 33).text, "C");
  EXPECT_EQ(t.CellAt(title - 6, 33).fg, 11);
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, EndedBySignal,
    ::testing::Values(SignalCase{"CtrlC", [](PtyTerminal& term) { term.TypeChar('c', VTERM_MOD_CTRL); }, 130},
                      SignalCase{"SIGINT", [](PtyTerminal& term) { term.SendSignal(SIGINT); }, 130},
                      SignalCase{"SIGTERM", [](PtyTerminal& term) { term.SendSignal(SIGTERM); }, 143},
                      SignalCase{"SIGHUP", [](PtyTerminal& term) { term.SendSignal(SIGHUP); }, 129}),
    [](const ::testing::TestParamInfo<SignalCase>& param) { return std::string(param.param.name); });

// At the default pace the windows take a good part of a second to grow; a
// signal then ends the run at once instead of after the drawing.
TEST(EndedBySignalWhileDrawing, ExitsWith143AndLeavesThePartScreen) {
  e2e::Launch launch;
  launch.paced = true;
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  ASSERT_TRUE(e2e::ChooseTheSet(t)) << t.ScreenText();
  // The start screen goes as the main screen is painted over it.
  ASSERT_TRUE(t.WaitUntil([&] { return t.FindRow("Please select the set") == 0; })) << t.ScreenText();
  // Stopped, the program cannot draw ahead of what this terminal has read.
  t.SendSignal(SIGSTOP);
  t.PumpUntilQuiet(50);
  ASSERT_EQ(t.FindRow("Quit CARDOLOG"), 0) << "the menu was complete before the signal";
  t.SendSignal(SIGTERM);
  t.SendSignal(SIGCONT);
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running:\n" << t.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 143);
  EXPECT_FALSE(t.OnAltScreen());
  EXPECT_EQ(t.FindRow("Quit CARDOLOG"), 0) << "the menu was drawn after the signal:\n" << t.ScreenText();
}

// Closing the terminal window: nothing can be shown any more, but the program
// must still end, and not hang on the dead terminal.
TEST(HangUp, EndsTheProgramWith129) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  t.HangUp();
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running after the hang-up";
  EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
  EXPECT_EQ(status->code, 129);
}

constexpr const char* kNotice = "CARDOLOG needs a terminal of at least 80 x 24;";

// Keys typed while the notice shows are dropped, so that nothing happens unseen.
TEST(SmallTerminal, ShowsTheNoticeUntilResized) {
  e2e::Launch launch;
  launch.rows = 20;
  launch.columns = 70;
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  ASSERT_TRUE(t.WaitForText(kNotice)) << t.ScreenText();
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();  // the notice's second line may come in a later read
  EXPECT_EQ(t.FindRow(kNotice), 1);
  EXPECT_NE(t.RowText(1).find("this one is 70 x 20."), std::string::npos) << t.RowText(1);
  EXPECT_EQ(t.FindRow("Make it larger, or press Ctrl+C to leave."), 2) << t.ScreenText();
  EXPECT_EQ(t.FindRow("MAIN MENU"), 0);
  t.PressKey(VTERM_KEY_DOWN);
  t.PressKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();

  t.Resize(25, 80);
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  EXPECT_EQ(t.FindRow(kNotice), 0);
  EXPECT_EQ(t.CellAt(11, 40).bg, 7) << "the bar is not on item 1:\n" << t.ScreenText();
  EXPECT_EQ(t.CellAt(12, 40).bg, 4);
  EXPECT_FALSE(t.WaitForExit(0).has_value()) << "Esc typed at the notice ended the program";
}

TEST(SmallTerminal, ShrinkingAndGrowingAgainRedrawsTheWholeScreen) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  const ptyterm::ScreenShot before = t.Snapshot();

  t.Resize(25, 79);
  ASSERT_TRUE(t.WaitForText(kNotice)) << t.ScreenText();
  EXPECT_NE(t.ScreenText().find("this one is 79 x 25."), std::string::npos) << t.ScreenText();
  t.Resize(25, 80);
  EXPECT_TRUE(t.WaitUntil([&] { return t.Snapshot().cells == before.cells; })) << t.ScreenText();
}

// What --help must name: every key, environment variable and file a user
// meets, so that no new one is left out of it.
const std::vector<std::string> kHelpNames = {
    "Enter", "Esc", "Alt+\\", "Ctrl+D", "Ctrl+F", "Ctrl+Z", "Ctrl+C", "F1", "F2",
    "CARDOLOG_PRINTER", "CARDOLOG_MOUSE", "CARDOLOG_PACING", "CARDOLOG_SYMBOLS", "NO_COLOR", "TERM", "ESCDELAY",
    "CARDOLOG_BITMAP_FONT", "CARDOLOG_GOTHIC_FONT", "NAME.SET", "NAME.INF", "NAME.TXT", "LPT1.PRN", ".cardolog-", "cardolog.1"};

struct CommandLineCase {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  const char* outStart;  // the start of stdout; nullptr: stdout must be empty
  bool errorLine;        // exactly one line on stderr, else nothing
  const char* errHas = "";                   // a text the stderr line holds
  const std::vector<std::string>* outHas = nullptr;  // texts stdout holds
  const char* stdoutFile = nullptr;          // stdout on this file instead of a pipe
};

void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, AnswersWithoutTakingTheTerminal) {
  const CommandLineCase& c = GetParam();
  e2e::TempDir dir;
  const auto run = e2e::RunCaptured(c.args, dir.path, {.stdoutFile = c.stdoutFile});
  ASSERT_TRUE(run.has_value()) << "did not end";
  EXPECT_TRUE(run->status.exited);
  EXPECT_EQ(run->status.code, c.exitCode);
  if (c.outStart == nullptr) {
    EXPECT_EQ(run->out, "");
  } else {
    EXPECT_EQ(run->out.rfind(c.outStart, 0), 0u) << run->out;
    EXPECT_EQ(run->out.back(), '\n');
  }
  if (c.outHas != nullptr) {
    for (const std::string& text : *c.outHas) EXPECT_NE(run->out.find(text), std::string::npos) << text;
  }
  if (c.errorLine) {
    ASSERT_FALSE(run->err.empty());
    EXPECT_EQ(run->err.find('\n'), run->err.size() - 1) << run->err;
    EXPECT_EQ(run->err.rfind("cardolog: ", 0), 0u) << run->err;
    EXPECT_NE(run->err.find(c.errHas), std::string::npos) << run->err;
  } else {
    EXPECT_EQ(run->err, "");
  }
}

constexpr const char* kHelpStart = "CARDOLOG 2.01 - ";
// As GNU tools say it: name, package and version, then copyright and licence.
constexpr const char* kVersionLine =
    "cardolog (CARDOLOG) 2.01\n"
    "Copyright (c) 2026 The CARDOLOG authors\n"
    "License MIT: <https://spdx.org/licenses/MIT.html>.\n";

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    ::testing::Values(
        CommandLineCase{"Version", {"--version"}, 0, kVersionLine, false},
        CommandLineCase{"ShortVersion", {"-V"}, 0, kVersionLine, false},
        CommandLineCase{"Help", {"--help"}, 0, kHelpStart, false, "", &kHelpNames},
        CommandLineCase{"ShortHelp", {"-h"}, 0, kHelpStart, false, "", &kHelpNames},
        // The first option answers, as with GNU tools.
        CommandLineCase{"HelpThenVersion", {"--help", "--version"}, 0, kHelpStart, false},
        CommandLineCase{"VersionThenHelp", {"-V", "-h"}, 0, kVersionLine, false},
        CommandLineCase{"Unknown", {"--bogus"}, 64, nullptr, true, "'--bogus'"},
        CommandLineCase{"UnknownThenHelp", {"-x", "--help"}, 64, nullptr, true, "'-x'"},
        CommandLineCase{"Operand", {"cards.set"}, 64, nullptr, true, "'cards.set'"},
        // "--" ends the options: what follows is a command, or nothing (the screens).
        CommandLineCase{"TwoDashesAlone", {"--"}, 69, nullptr, true, "must be a terminal"},
        // An answer that could not be written is a failure, said on stderr.
        CommandLineCase{"HelpOnAFullDisk", {"--help"}, 74, nullptr, true,
                        "cannot write standard output (No space left on device)", nullptr, "/dev/full"},
        CommandLineCase{"VersionOnAFullDisk", {"-V"}, 74, nullptr, true,
                        "cannot write standard output (No space left on device)", nullptr, "/dev/full"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& param) { return std::string(param.param.name); });

// Without a terminal on both sides the program says so on stderr and leaves
// the one it has alone.
TEST(NotATerminal, StdinOrStdoutRedirectedExitsWith69) {
  struct Case {
    const char* what;
    e2e::Streams streams;
  };
  for (const Case& c : {Case{"stdin from /dev/null", {.stdinTerminal = false, .stdoutTerminal = true}},
                        Case{"stdout to a pipe", {.stdinTerminal = true, .stdoutTerminal = false}}}) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    const auto run = e2e::RunCaptured({}, dir.path, c.streams);
    ASSERT_TRUE(run.has_value()) << "did not end";
    EXPECT_TRUE(run->status.exited);
    EXPECT_EQ(run->status.code, 69);
    EXPECT_EQ(run->terminal, "");
    EXPECT_EQ(run->out, "");
    ASSERT_FALSE(run->err.empty());
    EXPECT_EQ(run->err.find('\n'), run->err.size() - 1) << run->err;
  }
}

// One line that says what to do, for a type the database does not know and
// for none at all (an empty TERM is none).
TEST(UnknownTerminal, SaysWhatToDoAndExitsWith69) {
  struct Case {
    const char* term;
    const char* line;
  };
  for (const Case& c : {Case{"wezterm", "cardolog: TERM=wezterm is not in the terminfo database; install its "
                                        "entry or try TERM=xterm-256color"},
                        Case{"", "cardolog: TERM is not set; set it to the terminal's type, such as "
                                 "TERM=xterm-256color"}}) {
    SCOPED_TRACE(c.term);
    e2e::Launch launch;
    launch.env = {{"TERM", c.term}};
    launch.columns = 132;  // the line on one row
    e2e::Session session(launch);
    PtyTerminal& t = *session.term;
    const auto status = t.WaitForExit();
    ASSERT_TRUE(status.has_value()) << t.ScreenText();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 69);
    EXPECT_EQ(t.FindRow(c.line), 1) << t.ScreenText();
    EXPECT_EQ(t.RowText(2), std::string(132, ' ')) << t.ScreenText();
  }
}

}  // namespace
