// SPDX-License-Identifier: MIT
// The shell commands beside pipes whose other end has gone: a reader that
// has quit early ends a command that only reads quietly, as cat ends; a
// stderr pipe that has gone never changes an error's own status; and
// standard input that is no list at all (one endless line) costs bounded memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "eventually.h"
#include "long_runs.h"

namespace {

// A limit on the address space leaves the address sanitizer no room.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

using e2e::ReadFile;
using e2e::WriteFile;

using e2e::WriteTestSet;

enum class Gone { Stdout, Stderr };

struct Ended {
  int status = -1;  // as a shell sees it: 128 + N after signal N
  std::string err;  // stderr, when it was not the pipe that has gone
};

// The program with `args` in dir, the stream `gone` a pipe whose reader has
// gone before the program starts; the other one a file.
Ended RunBesideAGonePipe(const std::string& dir, const std::vector<std::string>& args, Gone gone) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  close(fds[0]);
  const std::string errPath = dir + "/.err";
  const pid_t pid = fork();
  if (pid == 0) {
    const int file = open(gone == Gone::Stdout ? errPath.c_str() : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(gone == Gone::Stdout ? fds[1] : file, 1);
    dup2(gone == Gone::Stderr ? fds[1] : file, 2);
    // As a shell leaves it: SIGPIPE at its default.
    signal(SIGPIPE, SIG_DFL);
    if (chdir(dir.c_str()) != 0) _exit(127);
    std::vector<char*> argv{const_cast<char*>(CARDOLOG_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(CARDOLOG_BINARY, argv.data());
    _exit(127);
  }
  close(fds[1]);
  int status = 0;
  pid_t done = 0;
  eventually::Holds([&] { return (done = waitpid(pid, &status, WNOHANG)) != 0; }, 60'000);
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return {};
  }
  Ended ended;
  ended.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  if (gone == Gone::Stdout) ended.err = ReadFile(errPath);
  return ended;
}

// What only reads ends as by SIGPIPE, saying nothing; add, give and remove,
// whose verdicts go with their changes, keep their 74 and its line (and files, tested beside its
// other statuses).
TEST(ShellPipes, AReaderThatHasGoneEndsWhatOnlyReadsQuietly) {
  e2e::TempDir dir;
  WriteTestSet(dir.path);
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;
  };
  const Case cases[] = {
      {{"status", "T"}, 141, ""},
      {{"status", "--json", "T"}, 141, ""},
      {{"status"}, 141, ""},
      {{"missing", "T"}, 141, ""},
      {{"missing", "T", "1"}, 141, ""},
      {{"print", "inventory", "T"}, 141, ""},
      {{"print", "missing", "T"}, 141, ""},
      {{"export", "T"}, 141, ""},
      {{"add", "--dry-run", "T", "1", "2"}, 141, ""},
      {{"add", "--dry-run", "T", "1", "99"}, 141, ""},  // a refusal too
      {{"status", "--help"}, 141, ""},
      {{"--help"}, 141, ""},
      {{"spares", "T"}, 141, ""},
      {{"give", "--dry-run", "T", "1"}, 141, ""},
      {{"remove", "--dry-run", "T", "1"}, 141, ""},
      {{"add", "T", "1"}, 74, "cardolog: cannot write standard output (Broken pipe)\n"},
      {{"give", "T", "1"}, 74, "cardolog: cannot write standard output (Broken pipe)\n"},
      {{"remove", "T", "1"}, 74, "cardolog: cannot write standard output (Broken pipe)\n"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const Ended ended = RunBesideAGonePipe(dir.path, c.args, Gone::Stdout);
    EXPECT_EQ(ended.status, c.status) << ended.err;
    EXPECT_EQ(ended.err, c.err);
  }
}

// `| head -c 1` itself, on output far beyond what a pipe holds: the reader
// goes while the command is still writing.
TEST(ShellPipes, HeadThatQuitsEarlyEndsTheReaderQuietly) {
  e2e::TempDir dir;
  // 30000 cards, none held: every report is long.
  WriteFile(dir.path + "/BIG.SET", std::string(2 * 30001, '\0'));
  WriteFile(dir.path + "/BIG.INF", "Big\r\n2\r\n");
  for (const char* command : {"export BIG", "print missing BIG"}) {
    SCOPED_TRACE(command);
    const std::string line = "cd '" + dir.path + "' && timeout 60 bash -c '\"" CARDOLOG_BINARY "\" " + command +
                             " 2>.err | head -c 1 >/dev/null; exit ${PIPESTATUS[0]}'";
    const int status = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 141);
    EXPECT_EQ(ReadFile(dir.path + "/.err"), "");
  }
}

// An error said to a stderr pipe that has gone keeps its own status.
TEST(ShellPipes, AnErrorLineToAGoneStderrKeepsItsStatus) {
  e2e::TempDir dir;
  WriteTestSet(dir.path);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {"an unknown command", {"frobnicate", "T"}, 64},
      {"an unknown option", {"status", "--raw", "T"}, 64},
      {"a missing argument", {"print", "T"}, 64},
      {"a missing set", {"status", "NOPE"}, 2},
      {"create over an existing set", {"create", "T", "10", "1", "Again"}, 73},
      {"create with a name refused", {"create", ".T", "10", "1", "Hidden"}, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunBesideAGonePipe(dir.path, c.args, Gone::Stderr).status, c.status);
  }
  EXPECT_EQ(ReadFile(dir.path + "/T.INF"), "Topps 1990\r\n3\r\n");
}

// A file far larger than any set (1 GiB named X.SET) is read by every
// reader as its first 32768 records, as the screens read it: the reports
// and the card list are those of a set of 32767 cards.
TEST(ShellPipes, AFileLargerThanAnySetIsReadAsItsFirstRecords) {
  e2e::TempDir dir;
  WriteFile(dir.path + "/HUGE.INF", "Huge\r\n1\r\n");
  WriteFile(dir.path + "/LIKE.INF", "Huge\r\n1\r\n");
  WriteFile(dir.path + "/LIKE.SET", std::string(2 * 32768, '\0'));
  WriteFile(dir.path + "/HUGE.SET", "");
  ASSERT_EQ(truncate((dir.path + "/HUGE.SET").c_str(), 1L << 30), 0);
  for (const char* command : {"export", "print missing", "missing", "status --json"}) {
    SCOPED_TRACE(command);
    const std::string run = "cd '" + dir.path + "' && timeout 60 \"" CARDOLOG_BINARY "\" " + command;
    const auto output = [&](const std::string& set) {
      const std::string line = run + " " + set + " >.out 2>.err";
      EXPECT_EQ(std::system(line.c_str()), 0) << ReadFile(dir.path + "/.err");
      std::string out = ReadFile(dir.path + "/.out");
      for (std::size_t at; (at = out.find("LIKE")) != std::string::npos;) out.replace(at, 4, "HUGE");
      return out;
    };
    EXPECT_EQ(output("LIKE"), output("HUGE"));
  }
}

// A list that is one endless line (a binary file given by mistake) is
// refused after a bounded part of it, in bounded memory: a 64 MiB line in
// a tenth of the address space it once took whole, and the next line filed.
TEST(ShellPipes, AnEndlessLineIsRefusedInBoundedMemory) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
  e2e::TempDir dir;
  WriteTestSet(dir.path);
  const std::string line = "cd '" + dir.path +
                           "' && timeout 120 bash -c 'ulimit -v 150000; { head -c 67108864 /dev/zero; printf \"\\n7\\n\"; }"
                           " | \"" CARDOLOG_BINARY "\" add T >.out 2>.err; echo $? >.status'";
  ASSERT_EQ(std::system(line.c_str()), 0);
  EXPECT_EQ(ReadFile(dir.path + "/.status"), "65\n") << ReadFile(dir.path + "/.err");
  const std::vector<std::string> verdicts = e2e::Lines(ReadFile(dir.path + "/.out"));
  ASSERT_EQ(verdicts.size(), 2u);
  EXPECT_TRUE(verdicts[0].starts_with("\\x00\\x00")) << verdicts[0].substr(0, 40);
  EXPECT_TRUE(verdicts[0].ends_with("refused: not a number"));
  EXPECT_EQ(verdicts[1], "7         FILE into set #1");
}

// A list that import or match read whole is refused once it is longer than
// any list of cards can be, in bounded memory, the set as it was: /dev/zero
// given by mistake no longer takes all the memory there is.
TEST(ShellPipes, AnEndlessWholeListIsRefusedInBoundedMemory) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
  e2e::TempDir dir;
  WriteTestSet(dir.path);
  const std::string before = ReadFile(dir.path + "/T.SET");
  for (const char* command : {"import T /dev/zero", "match T /dev/zero"}) {
    SCOPED_TRACE(command);
    const std::string line = "cd '" + dir.path + "' && timeout 120 bash -c 'ulimit -v 300000; \"" CARDOLOG_BINARY "\" " +
                             command + " >.out 2>.err; echo $? >.status'";
    ASSERT_EQ(std::system(line.c_str()), 0);
    EXPECT_EQ(ReadFile(dir.path + "/.status"), "65\n") << ReadFile(dir.path + "/.err");
    EXPECT_EQ(ReadFile(dir.path + "/.err"), "cardolog: cannot read /dev/zero (longer than any list of cards (64 MiB))\n");
    EXPECT_EQ(ReadFile(dir.path + "/.out"), "");
  }
  EXPECT_EQ(ReadFile(dir.path + "/T.SET"), before);
}

// A list saved with a byte-order mark files its first number; the same
// character further on is no part of a number, and shown escaped.
TEST(ShellPipes, AByteOrderMarkBeforeTheListIsNoPartOfIt) {
  e2e::TempDir dir;
  WriteTestSet(dir.path);
  WriteFile(dir.path + "/list", "\xEF\xBB\xBF" "1\n\xEF\xBB\xBF" "2\n1\xE2\x80\x8B" "0\n");
  const std::string line =
      "cd '" + dir.path + "' && \"" CARDOLOG_BINARY "\" add --dry-run T <list >.out 2>.err; echo $? >.status";
  ASSERT_EQ(std::system(line.c_str()), 0);
  EXPECT_EQ(ReadFile(dir.path + "/.status"), "65\n");
  EXPECT_EQ(ReadFile(dir.path + "/.out"),
            "1         FILE into set #1\n"
            "\\xef\\xbb\\xbf2  refused: not a number\n"
            "1\\xe2\\x80\\x8b0  refused: not a number\n");
}

}  // namespace
