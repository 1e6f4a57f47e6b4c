// SPDX-License-Identifier: MIT
// The printer channel on the screenless machine: spooler commands as the
// shell runs them, each job ended at the end of its report, and the way out.
#include "platform/printer/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "eventually.h"
#include "machine.h"
#include "platform/closing_notes.h"
#include "platform/program.h"
#include "temp_dir.h"

namespace {

// A page of a report: enough bytes to fill a pipe (64 KiB) three times over
// when `size` asks for it; it ends in a form feed, as every page does.
std::string Page(std::size_t size) {
  std::string page;
  while (page.size() + 3 < size) page += "1                2                3               \r\n";
  return page + "\r\n\f";
}

// Whether the process is gone: no such process, or a zombie waiting for a parent.
bool Gone(pid_t pid) {
  if (kill(pid, 0) != 0) return errno == ESRCH;
  const std::string stat = ReadBytes("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z';
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { StartMachine(); }
  void TearDown() override { printer::Shutdown(false); }
  TempDir dir_;
};

// LPT1.PRN is a file like any other: "lpt1.prn" is that file.
TEST_F(PrinterTest, TheDefaultFileIsFoundWithoutRegardToCase) {
  const char* saved = std::getenv("CARDOLOG_PRINTER");
  const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
  unsetenv("CARDOLOG_PRINTER");
  WriteBytes("lpt1.prn", "earlier report\f");
  printer::Open(printer::DestinationFromEnvironment());
  printer::Write(Page(100));
  printer::EndReport();
  printer::Close();
  EXPECT_EQ(ReadBytes("lpt1.prn"), "earlier report\f" + Page(100));
  EXPECT_FALSE(std::filesystem::exists("LPT1.PRN")) << "a second file beside lpt1.prn";
  if (previous) setenv("CARDOLOG_PRINTER", previous->c_str(), 1);
}

struct SpoolerCase {
  const char* name;
  std::string command;  // after the "|"
  std::size_t jobSize;
  int code;             // 0: the job goes through; else the run-time error at the report's end
  std::string said;     // SpoolerMessage afterwards
  std::function<void(const std::string& job)> check;  // after EndReport, before Close
};

void PrintTo(const SpoolerCase& c, std::ostream* os) { *os << c.name; }

class SpoolerJob : public PrinterTest, public ::testing::WithParamInterface<SpoolerCase> {};

TEST_P(SpoolerJob, EndsWithItsReport) {
  const SpoolerCase& c = GetParam();
  // A descriptor of ours that is not close-on-exec, as a library might leave one.
  const int stray = dup2(open("/dev/null", O_RDONLY), 77);
  ASSERT_EQ(stray, 77);
  const std::string job = Page(c.jobSize);
  // A spooler and the program waiting for each other would hang the whole
  // run; the alarm ends it instead, and the test fails.
  alarm(30);
  printer::Open("|" + c.command);
  std::optional<int> code;
  try {
    printer::Write(job);
    printer::EndReport();
    code = 0;
  } catch (const program::ProgramEnd& end) {
    code = end.code;
    EXPECT_EQ(end.message, "Runtime error " + std::to_string(end.code) + " at print to |" + c.command);
  }
  alarm(0);
  close(stray);
  EXPECT_EQ(code, c.code);
  EXPECT_EQ(printer::SpoolerMessage(), c.said);
  if (c.check) c.check(job);
  if (c.code == 0) {
    EXPECT_NO_THROW(printer::Close());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Printer, SpoolerJob,
    ::testing::Values(
        // Like lp, this spooler makes its job of the whole input, at its end.
        SpoolerCase{"TheJobIsCompleteWhenTheReportEnds", "cat > job.tmp && mv job.tmp job.prn", 300, 0, "",
                    [](const std::string& job) { EXPECT_EQ(ReadBytes("job.prn"), job); }},
        SpoolerCase{"WhatItSaysOnSuccessIsDropped", "echo 'request id is lp-7 (1 file(s))'; cat > job.prn", 300, 0,
                    "", [](const std::string& job) { EXPECT_EQ(ReadBytes("job.prn"), job); }},
        // It writes more than a pipe holds before it reads: unless what it says
        // is read while the report is handed over, both sides wait for ever.
        SpoolerCase{"SaysMoreThanAPipeHoldsBeforeItReads", "head -c 300000 /dev/zero; cat > job.prn", 200'000, 0, "",
                    [](const std::string& job) { EXPECT_EQ(ReadBytes("job.prn"), job); }},
        SpoolerCase{"GetsNoOtherDescriptorOfOurs",
                    "[ -e /proc/$$/fd/77 ] && echo leaked > fds.txt || echo clean > fds.txt; cat > /dev/null", 300, 0,
                    "", [](const std::string&) { EXPECT_EQ(ReadBytes("fds.txt"), "clean\n"); }},
        SpoolerCase{"RunsInAProcessGroupOfItsOwn",
                    "echo $$ $(cut -d' ' -f5 /proc/$$/stat) > group.txt; cat > /dev/null", 300, 0, "",
                    [](const std::string&) {
                      const std::string group = ReadBytes("group.txt");
                      const std::size_t space = group.find(' ');
                      ASSERT_NE(space, std::string::npos) << group;
                      EXPECT_EQ(group.substr(0, space) + "\n", group.substr(space + 1)) << "pid, then group";
                      EXPECT_NE(std::stol(group), static_cast<long>(getpgrp()));
                    }},
        // We ignore SIGPIPE ourselves; the spooler must not inherit that.
        SpoolerCase{"HasSigpipeAtItsDefault", "grep SigIgn /proc/$$/status > ignored.txt; cat > /dev/null", 300, 0,
                    "",
                    [](const std::string&) {
                      const std::string line = ReadBytes("ignored.txt");
                      ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
                      const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
                      EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << line;
                    }},
        SpoolerCase{"ExitsWith1", "cat > /dev/null; echo 'lp: no default destination' >&2; exit 1", 300, 160,
                    "lp: no default destination", nullptr},
        SpoolerCase{"IsNotFound", "no-such-spooler-here", 300, 160, "sh: 1: no-such-spooler-here: not found",
                    nullptr},
        SpoolerCase{"StopsReadingAndExits0", "head -c 10 > /dev/null", 200'000, 160, "", nullptr},
        SpoolerCase{"IsKilled", "kill -KILL $$", 200'000, 160, "", nullptr},
        SpoolerCase{"SaysOnlyItsFirstLine", "cat > /dev/null; printf 'first\\nsecond\\n' >&2; exit 3", 300, 160,
                    "first", nullptr}),
    [](const ::testing::TestParamInfo<SpoolerCase>& param) { return std::string(param.param.name); });

// Ignored SIGCHLD is inherited: a program started so would have its
// spooler's end, and with it the failure, taken away by the system.
TEST_F(PrinterTest, ASpoolersFailureIsSeenWhenStartedWithSigchldIgnored) {
  struct sigaction ignore {}, previous {};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGCHLD, &ignore, &previous);
  printer::Open("|cat > /dev/null; echo 'lp: no default destination' >&2; exit 1");
  std::optional<int> code;
  try {
    printer::Write(Page(100));
    printer::EndReport();
  } catch (const program::ProgramEnd& end) {
    code = end.code;
  }
  sigaction(SIGCHLD, &previous, nullptr);
  EXPECT_EQ(code, 160);
  EXPECT_EQ(printer::SpoolerMessage(), "lp: no default destination");
}

// Shutdown is the way out after an end signal: it does not wait, and it ends
// the command's whole process group, not only the shell.
TEST_F(PrinterTest, ShutdownEndsTheSpoolersWholeProcessGroup) {
  printer::Open("|sleep 30 & echo $! > child.pid; wait");
  printer::Write(Page(100));
  pid_t child = -1;
  eventually::Holds([&] {
    const std::string text = ReadBytes("child.pid");
    if (text.find('\n') != std::string::npos) child = static_cast<pid_t>(std::stol(text));
    return child > 0;
  });
  ASSERT_GT(child, 0) << "the spooler did not start";
  printer::Shutdown(false);
  // A signal takes a moment to be acted on; the child would live 30 s.
  EXPECT_TRUE(eventually::Holds([&] { return Gone(child); })) << "the spooler's child outlived the shutdown";
}

// After a failure the way out gives a spooler that has its input the bounded
// wait, so that what was handed over is still printed.
TEST_F(PrinterTest, ShutdownWithWaitLetsTheSpoolerFinishWhatItGot) {
  printer::Open("|cat > job.tmp && mv job.tmp job.prn");
  printer::Write(Page(100));
  printer::Write("half a page");  // never handed over: the report did not get that far
  printer::Shutdown(true);
  EXPECT_EQ(ReadBytes("job.prn"), Page(100));
}

// A spooler that fails after the report's wait: the user was let go on, and
// the failure is the printer's at the next report or at the end of the run.
// The first job marks itself and fails 3 s after its input ends; later jobs
// go through.
const char* const kLateFailure =
    "|cat > /dev/null; [ -e first.job ] && exit 0; touch first.job; sleep 3; "
    "echo 'lp: printer on fire' >&2; touch first.failing; exit 1";

// Runs one report to its end; the run-time error it ended with, or 0.
int Report(const std::function<void()>& end = printer::EndReport) {
  try {
    printer::Write(Page(100));
    end();
  } catch (const program::ProgramEnd& e) {
    return e.code;
  }
  return 0;
}

TEST_F(PrinterTest, ASpoolerThatFailsAfterTheWaitFailsTheNextReport) {
  printer::Open(kLateFailure);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Report(), 0) << "still busy after the wait: not yet a failure";
  EXPECT_GE(std::chrono::steady_clock::now() - start, printer::kJobWait) << "the report waited for it";
  ASSERT_TRUE(eventually::Holds([] { return std::filesystem::exists("first.failing"); }))
      << "the spooler did not get to its end";
  EXPECT_EQ(Report(), 160);
  EXPECT_EQ(printer::SpoolerMessage(), "lp: printer on fire");
}

// A spooler still busy at the end of the run has its whole report: the end
// neither waits for it nor ends it, and says so in a closing line. It reads
// its job only once the test says so, after the end.
TEST_F(PrinterTest, ASpoolerStillBusyAtTheEndOfTheRunIsLeftToFinish) {
  printer::Open("|echo $$ > spooler.pid; while [ ! -e go ]; do sleep 0.05; done; cat > job.prn");
  EXPECT_EQ(Report(), 0) << "still busy after the wait: not yet a failure";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NO_THROW(printer::Close());
  EXPECT_LT(std::chrono::steady_clock::now() - start, printer::kJobWait) << "the end waited for the spooler";
  const pid_t spooler = static_cast<pid_t>(std::stol(ReadBytes("spooler.pid")));
  EXPECT_FALSE(Gone(spooler)) << "the end ended the spooler";
  EXPECT_EQ(closing_notes::Text(), "cardolog: the printer command is still running (process " +
                                       std::to_string(spooler) + "); the report was handed to it whole\n");
  std::ofstream("go").flush();
  EXPECT_TRUE(eventually::Holds([&] { return Gone(spooler); })) << "the spooler never finished";
  EXPECT_EQ(ReadBytes("job.prn"), Page(100)) << "the report was lost";
}

}  // namespace
