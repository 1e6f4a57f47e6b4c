// SPDX-License-Identifier: MIT
// A terminal that stops reading (a stalled link, a hung window): once the
// pty's buffer is full the program's frame waits for room, and an end
// signal, or Ctrl+C or Ctrl+\ typed meanwhile, still ends the program at
// once, with the set's lock released, the cards filed on the disk, and the
// terminal given back when it reads again.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "eventually.h"

namespace {

using Clock = std::chrono::steady_clock;
using ptyterm::PtyTerminal;

// What the program is allowed from the end signal to its exit.
constexpr auto kReaction = std::chrono::milliseconds(100);
// A loaded machine can only add to the time the program itself takes, so
// the best of a few tries is the one that shows the program's own reaction.
constexpr int kTries = 3;

// Add Cards with cards 3 and 4 filed; then the terminal reads nothing and
// the window is resized until the pty is full and the program waits to
// write a frame.
void FileCardsThenStall(e2e::Session& session) {
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::OpenAddCards(t, &why)) << why;
  t.TypeText("3\r4\r");
  const std::string set = session.dir.path + "/CARDS.SET";
  ASSERT_TRUE(t.WaitUntil([&] { return e2e::Counts(set)[3] == 1 && e2e::Counts(set)[4] == 1; })) << t.ScreenText();
  ASSERT_TRUE(t.PumpUntilQuiet(50));
  int resizes = 0;
  // Every other size moves the screen in the window: each resize is a whole frame.
  const auto resize = [&] { t.Resize(25, 80 + (++resizes % 2)); };
  ASSERT_TRUE(eventually::Holds([&] {
    if (t.OutputFull()) return true;
    resize();
    return false;
  })) << "the pty never filled";
  resize();  // one frame more than there is room for
  ASSERT_TRUE(eventually::Holds([&] { return t.OutputFull() && t.AsleepWithKeysRead(); }))
      << "the program never waited on the terminal";
}

struct Ending {
  const char* name;
  std::function<void(PtyTerminal&)> end;
  int exitCode;
};

class UnreadTerminal : public ::testing::TestWithParam<Ending> {};

TEST_P(UnreadTerminal, EndsAtOnceWithTheLockFreeAndTheCardsFiled) {
  auto best = Clock::duration::max();
  for (int attempt = 1; attempt <= kTries && best > kReaction; ++attempt) {
    SCOPED_TRACE("try " + std::to_string(attempt));
    e2e::Session session;
    PtyTerminal& t = *session.term;
    ASSERT_NO_FATAL_FAILURE(FileCardsThenStall(session));
    const Clock::time_point signalled = Clock::now();
    GetParam().end(t);
    Clock::time_point ended{};
    const auto status = t.WaitForExitUnread(&ended);
    ASSERT_TRUE(status.has_value()) << "still running while the terminal reads nothing";
    best = std::min(best, ended - signalled);
    EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
    EXPECT_EQ(status->code, GetParam().exitCode);

    // The set is free for the shell's add as soon as the program has ended.
    const auto add = e2e::RunCaptured({"add", "CARDS", "7"}, session.dir.path);
    ASSERT_TRUE(add.has_value());
    EXPECT_EQ(add->status.code, 0) << add->err;
    std::vector<int> wanted(11, 0);
    wanted[3] = wanted[4] = wanted[7] = 1;
    EXPECT_EQ(e2e::Counts(session.dir.path + "/CARDS.SET"), wanted);

    // Reading again, the terminal gets back its modes and its own screen.
    ASSERT_TRUE(t.WaitForExit().has_value());
    const termios modes = t.Modes();
    EXPECT_TRUE((modes.c_lflag & ICANON) && (modes.c_lflag & ECHO) && (modes.c_lflag & ISIG));
    EXPECT_FALSE(t.OnAltScreen());
    EXPECT_TRUE(t.CursorVisible());
    EXPECT_FALSE(t.BracketedPaste());
    // The last screen after the end, whole, past a sequence the discarded bytes cut in half.
    EXPECT_NE(t.FindRow("Number -->"), 0) << t.ScreenText();
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
  RecordProperty("reaction_us", std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(best).count()));
  EXPECT_LE(best, kReaction) << "best of " << kTries << " tries: "
                             << std::chrono::duration_cast<std::chrono::milliseconds>(best).count() << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, UnreadTerminal,
    ::testing::Values(Ending{"SIGTERM", [](PtyTerminal& term) { term.SendSignal(SIGTERM); }, 143},
                      Ending{"SIGHUP", [](PtyTerminal& term) { term.SendSignal(SIGHUP); }, 129},
                      Ending{"SIGINT", [](PtyTerminal& term) { term.SendSignal(SIGINT); }, 130},
                      Ending{"SIGQUIT", [](PtyTerminal& term) { term.SendSignal(SIGQUIT); }, 131},
                      // Raw mode: the keys arrive as bytes 3 and 28.
                      Ending{"CtrlC", [](PtyTerminal& term) { term.SendBytes("\x03"); }, 130},
                      Ending{"CtrlBackslash", [](PtyTerminal& term) { term.SendBytes("\x1c"); }, 131}),
    [](const auto& param) { return std::string(param.param.name); });

// The window closed while a frame waits: the program ends by the hang-up
// as it does at a key wait, and the set is free.
TEST(UnreadTerminal, ClosedWhileAFrameWaitsEndsByTheHangUp) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  ASSERT_NO_FATAL_FAILURE(FileCardsThenStall(session));
  t.HangUp();
  const auto status = t.WaitForExitUnread(nullptr);
  ASSERT_TRUE(status.has_value()) << "still running after the hang-up";
  EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
  EXPECT_EQ(status->code, 129);
  const auto add = e2e::RunCaptured({"add", "CARDS", "7"}, session.dir.path);
  ASSERT_TRUE(add.has_value());
  EXPECT_EQ(add->status.code, 0) << add->err;
}

}  // namespace
