// SPDX-License-Identifier: MIT
// The Printer menu's reports on the real binary with spooler commands (small
// shell scripts in the test's directory standing in for lp) that record,
// chatter, fail or never read, and with a FIFO that nobody reads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "eventually.h"
#include "long_runs.h"

namespace {

using e2e::ReadFile;
using e2e::Report;
using e2e::StartReport;
using e2e::WriteFile;
using e2e::WriteSet;
using ptyterm::PtyTerminal;

// An executable shell script in the directory.
void WriteScript(const std::string& dir, const std::string& name, const std::string& body) {
  const std::string path = dir + "/" + name;
  WriteFile(path, "#!/bin/sh\n" + body + "\n");
  chmod(path.c_str(), 0755);
}

// Whether the process is gone: no such process, or one that has ended and
// only waits for its parent (init, in a container, may take its time).
bool Gone(pid_t pid) {
  if (kill(pid, 0) != 0) return errno == ESRCH;
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z';
}

bool GoneWithin(pid_t pid, int timeoutMs) {
  return eventually::Holds([pid] { return Gone(pid); }, timeoutMs);
}

// The pid that the spooler script wrote, once it has written it; -1 when it does not.
pid_t SpoolerPid(PtyTerminal& t, const std::string& dir) {
  std::string text;
  t.WaitUntil([&] { return (text = ReadFile(dir + "/spooler.pid")).find('\n') != std::string::npos; });
  return text.empty() ? -1 : static_cast<pid_t>(std::stol(text));
}

bool ReportWindowClosed(PtyTerminal& t, int timeoutMs = ptyterm::kDeadlineMs) {
  return t.WaitUntil([&] { return t.FindRow("Printing for Set #") == 0 && t.FindRow("[ PRINTER MENU ]") != 0; },
                     timeoutMs);
}

// Leaves the Printer menu and quits from the main menu.
void Quit(PtyTerminal& t) {
  t.PressKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.WaitUntil([&] { return t.FindRow("[ PRINTER MENU ]") == 0; })) << t.ScreenText();
  t.PressKey(VTERM_KEY_ESCAPE);
}

int RowsHolding(const ptyterm::ScreenShot& screen, const std::string& text) {
  int n = 0;
  for (int row = 1; row <= screen.rows; ++row) n += screen.RowText(row).find(text) != std::string::npos;
  return n;
}

// The inventory of the ten-card start set (no card held): two pages of headers.
std::string EmptyInventory() {
  std::string bytes;
  for (int set = 1; set <= 2; ++set)
    bytes += "\r\nCARDOLOG v2.01\r\nReport : Listing of all cards in set(s).\r\nSet Name:  E2E cards (CARDS.SET)\r\n"
             "Makes 2 sets.\r\n\r\nReport for set #" +
             std::to_string(set) + " of 2\r\n\r\n\r\n\f";
  return bytes;
}

std::vector<std::string> JobFiles(const std::string& dir) {
  std::vector<std::string> jobs;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".prn") jobs.push_back(entry.path().string());
  return jobs;
}

// Like lp, the spooler makes its job of the whole input: the job file
// appears only once the input has ended.
TEST(SpoolerJobs, EachReportIsOneJobCompleteWhenItsWindowCloses) {
  e2e::Launch launch;
  launch.env = {{"CARDOLOG_PRINTER", "|./spool.sh"}};
  e2e::Session session(launch);
  WriteScript(session.dir.path, "spool.sh", "cat > job.$$.tmp && mv job.$$.tmp job.$$.prn");
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  ASSERT_TRUE(StartReport(t, Report::Inventory, &why)) << why;
  ASSERT_TRUE(ReportWindowClosed(t)) << t.ScreenText();
  std::vector<std::string> jobs = JobFiles(session.dir.path);
  ASSERT_EQ(jobs.size(), 1u) << "the job is not complete when the report's window has closed";
  EXPECT_EQ(ReadFile(jobs[0]), EmptyInventory());

  t.PressKey(VTERM_KEY_ENTER);  // the bar stays on the report's item
  ASSERT_TRUE(t.WaitForText("Press <ENTER> to print all sets.")) << t.ScreenText();
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(ReportWindowClosed(t)) << t.ScreenText();
  jobs = JobFiles(session.dir.path);
  ASSERT_EQ(jobs.size(), 2u) << "a second report is a second job";
  for (const std::string& job : jobs) EXPECT_EQ(ReadFile(job), EmptyInventory()) << job;

  Quit(t);
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << t.ScreenText();
  EXPECT_EQ(status->code, 0);
}

// What lp prints ("request id is ...") and its warnings go to a pipe of the
// program's, not over the screen.
TEST(SpoolerJobs, WhatASpoolerSaysNeverReachesTheScreen) {
  e2e::Launch launch;
  launch.env = {{"CARDOLOG_PRINTER", "|./spool.sh"}};
  e2e::Session session(launch);
  WriteScript(session.dir.path, "spool.sh",
              "echo 'request id is fake-42 (1 file(s))'\necho 'lp: warning: chatty spooler' >&2\n"
              "cat > job.prn\necho 'done, said the spooler' >&2");
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  ASSERT_TRUE(StartReport(t, Report::Inventory, &why)) << why;
  ASSERT_TRUE(ReportWindowClosed(t)) << t.ScreenText();
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  for (const char* said : {"request id", "chatty", "said the spooler"})
    EXPECT_EQ(t.FindRow(said), 0) << said << " is on the screen:\n" << t.ScreenText();
  EXPECT_EQ(ReadFile(session.dir.path + "/job.prn"), EmptyInventory());

  Quit(t);
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << t.ScreenText();
  EXPECT_EQ(status->code, 0);
  ASSERT_TRUE(t.AltScreenAtLeave().has_value());
  for (const char* said : {"request id", "chatty", "said the spooler"}) {
    EXPECT_EQ(t.AltScreenAtLeave()->FindRow(said), 0) << said;
    EXPECT_EQ(t.FindRow(said), 0) << said << " is on the restored terminal:\n" << t.ScreenText();
  }
}

struct FailingCase {
  const char* name;
  std::string printer;  // CARDOLOG_PRINTER
  std::string script;   // fail.sh, when the printer runs it
  bool bigReport;       // more than a pipe holds, so that the command stops reading in the middle
  std::string said;     // its first line on stderr after the run-time error line; empty: none
  std::string reason;   // the run-time error line's reason
};

class FailingSpooler : public ::testing::TestWithParam<FailingCase> {};

// The failure is the report's own: run-time error 160 while its window is
// shown, once, and the spooler's first line after it on stderr.
TEST_P(FailingSpooler, EndsTheReportWithRuntimeError160AndItsFirstLine) {
  const FailingCase& c = GetParam();
  e2e::TempDir logs;
  e2e::Launch launch;
  launch.env = {{"CARDOLOG_PRINTER", c.printer}};
  launch.stderrFile = logs.path + "/stderr";
  e2e::Session session(launch);
  if (!c.script.empty()) WriteScript(session.dir.path, "fail.sh", c.script);
  if (c.bigReport) WriteSet(session.dir.path, 2000, 3, 3);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  ASSERT_TRUE(StartReport(t, Report::Inventory, &why)) << why;

  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "the failure did not end the program:\n" << t.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 160);
  const std::string line = "Runtime error 160 at print to " + c.printer;
  const std::string lineWithReason = line + " (" + c.reason + ")";
  ASSERT_TRUE(t.AltScreenAtLeave().has_value());
  const ptyterm::ScreenShot& last = *t.AltScreenAtLeave();
  EXPECT_EQ(RowsHolding(last, "Runtime error"), 1) << last.Text();
  const int row = last.FindRow("Runtime error 160 at print to |");  // a long command wraps
  EXPECT_TRUE(row >= 11 && row <= 18) << "not inside the report's window:\n" << last.Text();
  EXPECT_NE(last.FindRow("Printer:  Inventory Print"), 0) << last.Text();
  if (!c.said.empty()) {
    EXPECT_EQ(last.FindRow(c.said), 0) << "the spooler's words are on the screen";
  }
  EXPECT_EQ(ReadFile(logs.path + "/stderr"),
            "cardolog: " + lineWithReason + "\n" + (c.said.empty() ? "" : c.said + "\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Printer, FailingSpooler,
    ::testing::Values(
        FailingCase{"ExitsWith1AtOnce", "|./fail.sh", "echo 'lp: The printer or class does not exist.' >&2\nexit 1",
                    false, "lp: The printer or class does not exist.", "the printer command exited with status 1"},
        FailingCase{"CommandNotFound", "|no-such-spooler-here", "", false, "sh: 1: no-such-spooler-here: not found",
                    "the printer command exited with status 127"},
        FailingCase{"WritesToAFullDisk", "|cat >/dev/full", "", true, "cat: write error: No space left on device",
                    "the printer command exited with status 1"},
        FailingCase{"StopsReadingButExits0", "|head -c 100 >/dev/null", "", true, "",
                    "the printer command stopped reading"},
        FailingCase{"KilledBySignal", "|head -c 100 >/dev/null; kill -KILL $$", "", true, "",
                    "the printer command was ended by signal 9: Killed"}),
    [](const ::testing::TestParamInfo<FailingCase>& param) { return std::string(param.param.name); });

// A printer device that refuses the bytes: run-time error 101, and the line
// on stderr says why.
TEST(PrinterDevice, AFullOneEndsWithRuntimeError101AndItsReason) {
  e2e::TempDir logs;
  e2e::Launch launch;
  launch.env = {{"CARDOLOG_PRINTER", "/dev/full"}};
  launch.stderrFile = logs.path + "/stderr";
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  ASSERT_TRUE(StartReport(t, Report::Inventory, &why)) << why;
  const auto status = t.WaitForExit(5000);
  ASSERT_TRUE(status.has_value()) << "the failure did not end the program:\n" << t.ScreenText();
  EXPECT_EQ(status->code, 101);
  EXPECT_EQ(ReadFile(logs.path + "/stderr"),
            "cardolog: Runtime error 101 at print to /dev/full (No space left on device)\n");
}

class StuckSpooler : public ::testing::TestWithParam<e2e::EndCase> {};

// A spooler that never reads: the second page fills the pipe and the
// program blocks in its hand-over, with the screen current.
TEST_P(StuckSpooler, EndsTheProgramWhileAWriteBlocksAndEndsTheSpooler) {
  e2e::Launch launch;
  launch.env = {{"CARDOLOG_PRINTER", "|./stuck.sh"}};
  e2e::Session session(launch);
  WriteScript(session.dir.path, "stuck.sh", "echo $$ > spooler.pid\nexec sleep 30");
  WriteSet(session.dir.path, 2000, 3, 3);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  ASSERT_TRUE(StartReport(t, Report::Inventory, &why)) << why;
  ASSERT_TRUE(t.WaitForText("Printing for Set #2")) << "the screen is not current while the printer blocks:\n"
                                                     << t.ScreenText();
  // Blocked in the hand-over: asleep, with nothing more to show.
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  ASSERT_FALSE(t.WaitForExit(0).has_value());
  const pid_t spooler = SpoolerPid(t, session.dir.path);
  ASSERT_GT(spooler, 0);

  e2e::ExpectPromptEnd(t, GetParam());
  // The program ends it at once; the kernel may take a moment to show it
  // gone (the terminal is closed by then, so this wait is one of its own).
  EXPECT_TRUE(GoneWithin(spooler, ptyterm::kDeadlineMs)) << "the spooler outlived the program";
}

INSTANTIATE_TEST_SUITE_P(Printer, StuckSpooler, ::testing::Values(e2e::kSigterm, e2e::kCtrlC, e2e::kHangUp),
                         e2e::EndName);

// A spooler slow to hand its job over (a print server slow to answer) still
// runs at quit: it has the whole report, so it is left to finish on its own,
// the program ends at once and says so after the terminal is given back.
TEST(StuckSpooler, QuitLeavesASpoolerThatHasTheWholeReportToFinish) {
  e2e::TempDir logs;
  e2e::Launch launch;
  launch.env = {{"CARDOLOG_PRINTER", "|./slow.sh"}};
  launch.stderrFile = logs.path + "/stderr";
  e2e::Session session(launch);
  // It reads its job only once the test says so, well after the report's
  // bounded wait and the quit, however slow the machine.
  WriteScript(session.dir.path, "slow.sh",
              "echo $$ > spooler.pid\nwhile [ ! -e go ]; do sleep 0.05; done\necho 'request id is slow-1'\ncat > out");
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  ASSERT_TRUE(StartReport(t, Report::Inventory, &why)) << why;
  ASSERT_TRUE(ReportWindowClosed(t)) << t.ScreenText();
  const pid_t spooler = SpoolerPid(t, session.dir.path);
  ASSERT_GT(spooler, 0);
  // The line names the command the program started, the leader of the script's process group.
  const std::string stat = ReadFile("/proc/" + std::to_string(spooler) + "/stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string state, parent, group;
  fields >> state >> parent >> group;

  Quit(t);
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << t.ScreenText();
  EXPECT_EQ(status->code, 0);
  const bool stillRunning = !Gone(spooler);
  EXPECT_EQ(ReadFile(logs.path + "/stderr"), "cardolog: the printer command is still running (process " +
                                                 group + "); the report was handed to it whole\n");
  EXPECT_TRUE(stillRunning) << "the quit ended the spooler";
  WriteFile(session.dir.path + "/go", "");
  EXPECT_TRUE(GoneWithin(spooler, ptyterm::kDeadlineMs)) << "the spooler never finished";
  EXPECT_EQ(ReadFile(session.dir.path + "/out"), EmptyInventory()) << "the report was lost";
}

// A FIFO with no reader: the report waits for one. A resize meanwhile is no
// failure; an end signal ends the run cleanly.
TEST(FifoPrinter, WaitingForAReaderSurvivesAResizeAndEndsOnSigterm) {
  e2e::TempDir logs;
  e2e::Launch launch;
  launch.env = {{"CARDOLOG_PRINTER", "printer.fifo"}};
  launch.stderrFile = logs.path + "/stderr";
  e2e::Session session(launch);
  ASSERT_EQ(mkfifo((session.dir.path + "/printer.fifo").c_str(), 0644), 0);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  ASSERT_TRUE(StartReport(t, Report::Inventory, &why)) << why;
  ASSERT_TRUE(t.WaitForText("Printing for Set #1")) << "the screen is not current while the printer blocks:\n"
                                                     << t.ScreenText();
  const int rowBefore = t.FindRow("Printing for Set #1");
  t.Resize(30, 100);
  // Redrawn centred in the larger terminal: the line moves down.
  EXPECT_TRUE(t.WaitUntil([&] { return t.FindRow("Printing for Set #1") > rowBefore; })) << t.ScreenText();
  EXPECT_FALSE(t.WaitForExit(0).has_value()) << "the resize ended the program:\n" << t.ScreenText();
  EXPECT_NE(t.FindRow("Printing for Set #1"), 0) << "not redrawn after the resize:\n" << t.ScreenText();

  e2e::ExpectPromptEnd(t, e2e::kSigterm);
  EXPECT_EQ(ReadFile(logs.path + "/stderr"), "");
}

}  // namespace
