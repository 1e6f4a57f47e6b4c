// SPDX-License-Identifier: MIT
// The shell commands as a script meets them: closed standard streams, the
// forms of a number, one meaning per exit status, sets held or read-only,
// pipes that close early or trickle, --help, a terminal as standard output
// and every spelling of SET.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "eventually.h"
#include "long_runs.h"

namespace {

using e2e::ReadFile;
using e2e::RunShellLine;
using Shell = e2e::ShellRun;
using e2e::WriteFile;

constexpr const char* kStrace = "/usr/bin/strace";

// The set T: ten cards with counts 0 1 2 3 3 1 0 2 3 1, for three sets.
const std::vector<int> kTestCounts = {0, 0, 1, 2, 3, 3, 1, 0, 2, 3, 1};
void WriteTestSet(const std::string& dir, const std::string& fullName = "Topps 1990") {
  std::string records;
  for (const int c : kTestCounts) records += std::string{static_cast<char>(c), '\0'};
  WriteFile(dir + "/T.SET", records);
  WriteFile(dir + "/T.INF", fullName + "\r\n3\r\n");
}

// The set P: `cards` cards, none held, for one set.
void WriteEmptySet(const std::string& dir, int cards) {
  WriteFile(dir + "/P.SET", std::string(2 * static_cast<std::size_t>(cards + 1), '\0'));
  WriteFile(dir + "/P.INF", "Pipe\r\n1\r\n");
}

// Record n of a counts vector raised by one.
std::vector<int> Raised(std::vector<int> counts, std::initializer_list<int> cards) {
  for (const int card : cards) ++counts[static_cast<std::size_t>(card)];
  return counts;
}

// A closed standard stream is opened on /dev/null before anything else, so
// no file the command opens takes its number: the set files keep their
// bytes (add changes just the card it files) and nothing goes astray.
TEST(ClosedStreams, NeverBecomeTheSetFile) {
  struct Case {
    const char* line;
    std::vector<int> after;  // T.SET's counts afterwards
    int code;
  };
  const std::vector<int> same = kTestCounts;
  const Case cases[] = {
      {"$C status T >&-", same, 0},          {"$C status T <&-", same, 0},
      {"$C status T 2>&-", same, 0},         {"$C export T >&-", same, 0},
      {"$C export T <&-", same, 0},          {"$C export T 2>&-", same, 0},
      {"$C print missing T >&-", same, 0},   {"$C print missing T <&-", same, 0},
      {"$C print missing T 2>&-", same, 0},  {"$C add T 1 >&-", Raised(same, {1}), 0},
      {"$C add T 1 <&-", Raised(same, {1}), 0}, {"$C add T 1 2>&-", Raised(same, {1}), 0},
      {"$C add T <&-", same, 0},             {"$C add T >&-", Raised(same, {7}), 0},
      {"$C status NOPE 2>&-", same, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    e2e::TempDir dir;
    WriteTestSet(dir.path);
    const std::string info = ReadFile(dir.path + "/T.INF");
    const Shell s = RunShellLine(dir.path, c.line, "7\n");
    EXPECT_EQ(s.code, c.code) << s.err;
    EXPECT_EQ(e2e::Counts(dir.path + "/T.SET"), c.after);
    EXPECT_EQ(ReadFile(dir.path + "/T.INF"), info);
  }
}

// add takes a line that is entirely a number, blanks and tabs around it
// aside; anything else is refused, never filed as card 0, and so is card 0.
TEST(ShellAdd, OnlyWholeNumbersAreFiled) {
  e2e::TempDir dir;
  WriteTestSet(dir.path);
  const Shell s = RunShellLine(dir.path, "$C add T",
                     "1 \n\t7\n\n  \n7,\n1O\nabc\n99999999999\n0\n$0\n+$7\n $A\t\n-0\nX\n1\n");
  EXPECT_EQ(s.code, 65) << s.err;
  EXPECT_EQ(s.out,
            "1         FILE into set #1\n"
            "\\t7       FILE into set #1\n"
            "7,        refused: not a number\n"
            "1O        refused: not a number\n"
            "abc       refused: not a number\n"
            "99999999999  refused: not a number\n"
            "0         refused: not a card of this set\n"
            "$0        refused: not a card of this set\n"
            "+$7       FILE into set #2\n"
            " $A\\t     FILE into set #2\n"
            "-0        refused: not a card of this set\n");
  EXPECT_EQ(e2e::Counts(dir.path + "/T.SET"), Raised(kTestCounts, {1, 7, 7, 10}));
}

// On the command line every word is a number: X there is refused, not the end.
TEST(ShellAdd, AnXAmongTheWordsIsRefusedAndTheRestFiled) {
  e2e::TempDir dir;
  WriteTestSet(dir.path);
  const Shell s = RunShellLine(dir.path, "$C add T 2 X 7");
  EXPECT_EQ(s.code, 65) << s.err;
  EXPECT_EQ(s.out, "2         FILE into set #2\nX         refused: not a number\n7         FILE into set #1\n");
  EXPECT_EQ(e2e::Counts(dir.path + "/T.SET"), Raised(kTestCounts, {2, 7}));
}

// Holds T.SET's lock as a CARDOLOG with the set open does.
struct HeldLock {
  explicit HeldLock(const std::string& path) : fd(open(path.c_str(), O_RDWR)) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    held = fd >= 0 && fcntl(fd, F_OFD_SETLK, &whole) == 0;
  }
  ~HeldLock() {
    if (fd >= 0) close(fd);
  }
  int fd;
  bool held = false;
};

// One meaning per status.
TEST(ShellExitStatus, OneMeaningEach) {
  struct Case {
    const char* what;
    const char* line;
    int code;
    const char* err;  // what stderr holds
  };
  const Case cases[] = {
      {"done", "$C status T", 0, ""},
      {"a DOS error: file not found", "$C status NOPE", 2, "Runtime error 2 at open NOPE.SET (No such file"},
      {"a DOS error: path not found", "$C status T/", 3, "Runtime error 3 at open T/.SET"},
      {"an unknown command", "$C frobnicate T", 64, "unknown argument 'frobnicate'"},
      {"an unknown option", "$C export --raw T", 64, "export: unknown option '--raw'"},
      {"a missing argument", "$C print T", 64, "print takes inventory or missing"},
      {"some numbers refused", "$C add T 1 11", 65, ""},
      {"no terminal for the screens", "$C </dev/null", 69, "must be a terminal"},
      {"TERM=dumb", "TERM=dumb script -qec \"$C\" /dev/null >/dev/null; exit $?", 69, ""},
      {"standard output failed", "$C status T >/dev/full", 74,
       "cardolog: cannot write standard output (No space left on device)\n"},
      {"the set held elsewhere", "$C add T 1", 75, "T.SET is open in another CARDOLOG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    WriteTestSet(dir.path);
    std::optional<HeldLock> lock;
    if (c.code == 75) {
      lock.emplace(dir.path + "/T.SET");
      ASSERT_TRUE(lock->held);
    }
    const Shell s = RunShellLine(dir.path, c.line);
    EXPECT_EQ(s.code, c.code) << s.err;
    EXPECT_NE(s.err.find(c.err), std::string::npos) << s.err;
  }
}

// Readers need neither write access nor the lock: a set its user may only
// read gives the same answers; add on it is the DOS error of the open.
TEST(ShellReaders, ASetTheUserMayNotWrite) {
  e2e::TempDir dir;
  WriteTestSet(dir.path);
  const std::vector<std::string> readers = {"$C status T", "$C export T", "$C print inventory T"};
  std::vector<Shell> writable;
  for (const std::string& line : readers) writable.push_back(RunShellLine(dir.path, line));
  ASSERT_EQ(chmod((dir.path + "/T.SET").c_str(), 0444), 0);
  ASSERT_EQ(chmod((dir.path + "/T.INF").c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
  // root may write any file: the commands then run as nobody.
  const std::string as = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  for (std::size_t i = 0; i < readers.size(); ++i) {
    SCOPED_TRACE(readers[i]);
    const Shell s = RunShellLine(dir.path, as + readers[i]);
    EXPECT_EQ(s.code, 0) << s.err;
    EXPECT_EQ(s.out, writable[i].out);
  }
  const Shell add = RunShellLine(dir.path, as + "$C add T 1");
  EXPECT_EQ(add.code, 5) << add.err;
  EXPECT_EQ(add.err, "cardolog: Runtime error 5 at open T.SET (Permission denied)\n");
  EXPECT_EQ(e2e::Counts(dir.path + "/T.SET"), kTestCounts);
}

// A reader that has gone cuts the verdicts, never the filing: every number
// is filed, one line on stderr says why the output stopped, status 74.
TEST(ShellAdd, AClosedPipeStopsTheVerdictsNotTheFiling) {
  e2e::TempDir dir;
  WriteEmptySet(dir.path, 2000);
  std::string list;
  for (int card = 1; card <= 2000; ++card) list += std::to_string(card) + "\n";
  WriteFile(dir.path + "/list", list);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);  // the reader is gone before the first verdict
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    const int in = open((dir.path + "/list").c_str(), O_RDONLY);
    const int err = open((dir.path + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(err, 2);
    if (chdir(dir.path.c_str()) != 0) _exit(127);
    execl(CARDOLOG_BINARY, CARDOLOG_BINARY, "add", "P", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  int status = 0;
  pid_t done = 0;
  eventually::Holds([&] { return (done = waitpid(pid, &status, WNOHANG)) != 0; }, 60'000);
  if (done == 0) kill(pid, SIGKILL);
  ASSERT_EQ(done, pid) << "did not end";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 74);
  EXPECT_EQ(ReadFile(dir.path + "/err"), "cardolog: cannot write standard output (Broken pipe)\n");
  std::vector<int> everyCardOnce(2001, 1);
  everyCardOnce[0] = 0;
  EXPECT_EQ(e2e::Counts(dir.path + "/P.SET"), everyCardOnce);
}

// --help and -h answer for the command alone and open nothing.
TEST(ShellHelp, EachCommandAnswersForItself) {
  struct Case {
    const char* line;
    const char* usage;
  };
  const Case cases[] = {
      {"$C status --help", "usage: cardolog status [--json] [SET]\n\n"},
      {"$C add T --help", "usage: cardolog add [--dry-run] SET [NUMBER...]\n\n"},
      {"$C add -h T 1 2", "usage: cardolog add [--dry-run] SET [NUMBER...]\n\n"},
      {"$C add --dry-run T --help", "usage: cardolog add [--dry-run] SET [NUMBER...]\n\n"},
      {"$C missing T 1 --help", "usage: cardolog missing [--json] [SET [K]]\n\n"},
      {"$C import --help T list", "usage: cardolog import [--dry-run] [--json] SET FILE\n\n"},
      {"$C match T --have list -h", "usage: cardolog match [--json] SET [FILE | --have FILE]\n\n"},
      {"$C create -h T 10 1 Name", "usage: cardolog create [--replace] NAME CARDS SETS FULLNAME\n\n"},
      {"$C print missing T -h", "usage: cardolog print inventory|missing SET\n\n"},
      {"$C export --help T", "usage: cardolog export SET\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    e2e::TempDir dir;
    WriteTestSet(dir.path);
    HeldLock lock(dir.path + "/T.SET");  // an open of the set would be refused
    const Shell s = RunShellLine(dir.path, c.line);
    EXPECT_EQ(s.code, 0) << s.err;
    EXPECT_EQ(s.err, "");
    EXPECT_EQ(s.out.rfind(c.usage, 0), 0u) << s.out;
    EXPECT_GT(s.out.size(), std::string(c.usage).size());
    EXPECT_EQ(e2e::Counts(dir.path + "/T.SET"), kTestCounts);
  }
}

// However SET is spelled, the report's set line and the card list's first
// line name the set file, as the screens do.
TEST(ShellSpelling, EverySpellingGivesTheSameBytes) {
  e2e::TempDir dir;
  WriteTestSet(dir.path);
  const Shell print = RunShellLine(dir.path, "$C print missing T");
  const Shell exported = RunShellLine(dir.path, "$C export T");
  ASSERT_EQ(print.code, 0) << print.err;
  EXPECT_NE(print.out.find("(T.SET)"), std::string::npos) << print.out;
  EXPECT_EQ(exported.out.rfind("; CARDOLOG v2.01 Export for Set T.SET\r\n", 0), 0u) << exported.out;
  for (const std::string& set : std::vector<std::string>{"t.set", "./T.SET", "../" + dir.path.substr(dir.path.rfind('/') + 1) + "/T.SET",
                                dir.path + "/T.SET", dir.path + "//T"}) {
    SCOPED_TRACE(set);
    EXPECT_EQ(RunShellLine(dir.path, "$C print missing " + set).out, print.out);
    EXPECT_EQ(RunShellLine(dir.path, "$C export " + set).out, exported.out);
  }
}

// To a terminal, print and export show the set's texts as characters: the
// full name's escape arrives escaped, its code page 437 letter as UTF-8,
// and nothing of it acts on the terminal.
TEST(ShellTerminal, PrintAndExportShowControlsEscaped) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* shown;  // a row of the terminal begins so
  };
  const Case cases[] = {
      {"print", {"print", "inventory", "T"}, "Set Name:  Caf\u00e9 \\033[31mred (T.SET)"},
      {"export", {"export", "T"}, "; CARDOLOG v2.01 Export for Set T.SET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    WriteTestSet(dir.path, "Caf\x82 \x1b[31mred");
    e2e::Launch launch;
    launch.workdir = dir.path;
    launch.args = c.args;
    e2e::Session session(launch);
    ptyterm::PtyTerminal& t = *session.term;
    const auto status = t.WaitForExit(10000);
    ASSERT_TRUE(status.has_value()) << t.ScreenText();
    EXPECT_EQ(status->code, 0) << t.ScreenText();
    EXPECT_NE(t.FindRow(c.shown), 0) << t.ScreenText();
    for (int row = 1; row <= t.Rows(); ++row)
      for (int column = 1; column <= t.Columns(); ++column)
        EXPECT_NE(t.CellAt(row, column).fg, 1) << "red text at " << row << "," << column;
  }
}

// Whether the process is blocked reading descriptor 0.
bool WaitsOnStdin(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  std::string number, fd;
  in >> number >> fd;
  return number == "0" && fd == "0x0";
}

// A slow pipe: what came in one burst is filed and synced once, before add
// waits for the next.
TEST(ShellAdd, SyncsBeforeItWaitsForMoreInput) {
  if (access(kStrace, X_OK) != 0) GTEST_SKIP() << kStrace << " is not installed";
  e2e::TempDir dir;
  WriteEmptySet(dir.path, 100);
  const std::string fifo = dir.path + "/numbers";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string trace = dir.path + "/trace";
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(fifo.c_str(), O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    if (chdir(dir.path.c_str()) != 0) _exit(127);
    execl(kStrace, kStrace, "-y", "-o", trace.c_str(), "-e", "trace=read,pwrite64,fdatasync,poll", CARDOLOG_BINARY,
          "add", "P", static_cast<char*>(nullptr));
    _exit(127);
  }
  const int writer = open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  const auto child = [&] {
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t p = 0;
    children >> p;
    return p;
  };
  // strace forks children of its own to try ptrace out: the program is the
  // one running our binary.
  const auto runsTheProgram = [](pid_t p) {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(p) + "/exe", error);
    return !error && std::filesystem::equivalent(exe, CARDOLOG_BINARY, error);
  };
  ASSERT_TRUE(eventually::Holds([&] { return child() != 0 && runsTheProgram(child()); }));
  const pid_t program = child();
  const std::vector<std::string> bursts = {"1\n2\n3\n", "4\n5\n6\n7\n", "8\n"};
  int filed = 0;
  for (const std::string& burst : bursts) {
    ASSERT_EQ(write(writer, burst.data(), burst.size()), static_cast<ssize_t>(burst.size()));
    filed += static_cast<int>(std::count(burst.begin(), burst.end(), '\n'));
    ASSERT_TRUE(eventually::Holds([&] {
      int sum = 0;
      for (const int c : e2e::Counts(dir.path + "/P.SET")) sum += c;
      return sum == filed && WaitsOnStdin(program);
    })) << "burst " << burst;
  }
  close(writer);
  int status = 0;
  ASSERT_TRUE(eventually::Holds([&] { return waitpid(pid, &status, WNOHANG) == pid; }));
  const e2e::WaitTrace t = e2e::ReadWaitTrace(trace, "/P.SET>");
  EXPECT_EQ(t.writes, 8);
  EXPECT_EQ(t.syncs, 3) << "one sync per burst";
  EXPECT_TRUE(t.unsyncedWaits.empty()) << t.unsyncedWaits.front();
}

}  // namespace
