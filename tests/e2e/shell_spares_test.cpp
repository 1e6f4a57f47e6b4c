// SPDX-License-Identifier: MIT
// The trade box from the shell, on the real binary: spares, give and
// remove with their verdicts, refusals and exit statuses, the spares in the
// status, and --json read back by a strict reader.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "eventually.h"
#include "held_elsewhere.h"
#include "json_reader.h"
#include "long_runs.h"

namespace {

using e2e::ReadFile;
using e2e::RunShellLine;
using e2e::WriteFile;

std::string Records(const std::vector<int>& records) {
  std::string bytes;
  for (const int r : records) bytes += std::string{static_cast<char>(r & 0xFF), static_cast<char>(r >> 8 & 0xFF)};
  return bytes;
}

// The set T of ten cards for two sets: card 3 filed twice and discarded
// once, card 4 raised beyond the sets by Edit Card, card 10 in set #1 only.
const std::vector<int> kCounts = {0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 1};
const std::vector<int> kDiscards = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};

void WriteTradeSet(const std::string& dir) {
  WriteFile(dir + "/T.SET", Records(kCounts));
  WriteFile(dir + "/T.INF", "Topps 1990\r\n2\r\n");
  WriteFile(dir + "/T.SPR", Records(kDiscards));
}

TEST(ShellRemove, ASpareFirstThenTheHighestSetThatHoldsTheCard) {
  e2e::TempDir dir;
  WriteTradeSet(dir.path);
  const e2e::ShellRun r =
      RunShellLine(dir.path, "$C remove T", "4\n4\n4\n4\n3\n3\n3\n3\n1\n11\nabc\n2-1\n2-12\nX\n10\n");
  EXPECT_EQ(r.code, 65) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "4         TAKE from the spares\n"
            "4         TAKE out of set #2\n"
            "4         TAKE out of set #1\n"
            "4         refused: no copy of this card is held\n"
            "3         TAKE from the spares\n"
            "3         TAKE out of set #2\n"
            "3         TAKE out of set #1\n"
            "3         refused: no copy of this card is held\n"
            "1         refused: no copy of this card is held\n"
            "11        refused: not a card of this set\n"
            "abc       refused: not a number\n"
            "2-1       refused: the first card is above the last\n"
            "2-12      refused: reaches outside this set\n");
  EXPECT_EQ(ReadFile(dir.path + "/T.SET"), Records({0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1})) << "card 10 after the X";
  EXPECT_EQ(ReadFile(dir.path + "/T.SPR"), Records(std::vector<int>(11, 0)));
}

// give takes spares only; its dry run prints the same verdicts and writes
// nothing, the repeats within the list counted.
TEST(ShellGive, OnlySparesLeaveAndTheOthersAreRefused) {
  e2e::TempDir dir;
  WriteTradeSet(dir.path);
  const e2e::ShellRun dry = RunShellLine(dir.path, "$C give --dry-run T 3 4 3 1-2 1-2");
  EXPECT_EQ(dry.code, 65) << dry.err;
  EXPECT_EQ(dry.out, "3         GIVE from the spares\n"
                     "4         GIVE from the spares\n"
                     "3         refused: no spare of this card\n"
                     "1         refused: no spare of this card\n"
                     "2         refused: no spare of this card\n"
                     "1         refused: no spare of this card\n"
                     "2         refused: no spare of this card\n");
  EXPECT_EQ(ReadFile(dir.path + "/T.SET"), Records(kCounts));
  EXPECT_EQ(ReadFile(dir.path + "/T.SPR"), Records(kDiscards));

  const e2e::ShellRun give = RunShellLine(dir.path, "$C give T 3 4 3 2 10");
  EXPECT_EQ(give.code, 65) << give.err;
  EXPECT_EQ(give.out,
            "3         GIVE from the spares\n"
            "4         GIVE from the spares\n"
            "3         refused: no spare of this card\n"
            "2         refused: no spare of this card\n"
            "10        refused: no spare of this card\n");
  EXPECT_EQ(ReadFile(dir.path + "/T.SET"), Records({0, 0, 1, 2, 2, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(ReadFile(dir.path + "/T.SPR"), Records(std::vector<int>(11, 0)));

  const e2e::ShellRun none = RunShellLine(dir.path, "$C spares T");
  EXPECT_EQ(none.code, 0) << none.err;
  EXPECT_EQ(none.out, "\n");
  const e2e::ShellRun allGiven = RunShellLine(dir.path, "$C give T", "\n");
  EXPECT_EQ(allGiven.code, 0) << "an empty list refuses nothing";
}

TEST(ShellSpares, TheLineTheStatusAndTheJsonReadBack) {
  e2e::TempDir dir;
  WriteTradeSet(dir.path);
  // Two more discards of card 3 and one of 7 (after two filings) from add.
  ASSERT_EQ(RunShellLine(dir.path, "$C add T 3 3 7 7 7 8").code, 0);
  EXPECT_EQ(ReadFile(dir.path + "/T.SPR"), Records({0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0}));
  const e2e::ShellRun line = RunShellLine(dir.path, "$C spares T");
  EXPECT_EQ(line.code, 0) << line.err;
  EXPECT_EQ(line.out, "3 x3, 4, 7\n");

  const e2e::ShellRun status = RunShellLine(dir.path, "$C status T");
  EXPECT_NE(status.out.find("\nsets:      2\nspares:    5 copies of 3 cards\n\n"), std::string::npos) << status.out;

  const e2e::ShellRun json = RunShellLine(dir.path, "$C spares --json T");
  EXPECT_EQ(json.code, 0) << json.err;
  const std::optional<json_reader::Value> doc = json_reader::Parse(json.out);
  ASSERT_TRUE(doc) << json.out;
  EXPECT_EQ(doc->Keys(), (std::vector<std::string>{"file", "name", "cards", "sets", "copies", "spares"}));
  EXPECT_EQ((*doc)["file"].text, "T.SET");
  EXPECT_EQ((*doc)["name"].text, "Topps 1990");
  EXPECT_EQ((*doc)["cards"].number, 10);
  EXPECT_EQ((*doc)["sets"].number, 2);
  EXPECT_EQ((*doc)["copies"].number, 5);
  const std::vector<std::pair<int, int>> expected = {{3, 3}, {4, 1}, {7, 1}};
  const json_reader::Value& spares = (*doc)["spares"];
  ASSERT_EQ(spares.items.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(spares[i].Keys(), (std::vector<std::string>{"card", "copies"}));
    EXPECT_EQ(spares[i]["card"].number, expected[i].first);
    EXPECT_EQ(spares[i]["copies"].number, expected[i].second);
  }

  for (const std::string command : {"$C status --json T", "$C status --json"}) {
    SCOPED_TRACE(command);
    const e2e::ShellRun s = RunShellLine(dir.path, command);
    EXPECT_EQ(s.code, 0) << s.err;
    const std::optional<json_reader::Value> object = json_reader::Parse(s.out);
    ASSERT_TRUE(object) << s.out;
    const json_reader::Value& set = object->kind == json_reader::Value::Kind::Array ? (*object)[0] : *object;
    EXPECT_EQ(set["spares"].number, 5);
  }
}

// The writers take the set's lock: beside a CARDOLOG that holds it they are
// refused as busy and write nothing; the readers and the dry runs work.
TEST(ShellSpares, WritersWaitForTheLockAndReadersDoNot) {
  e2e::TempDir dir;
  WriteTradeSet(dir.path);
  HeldElsewhere lock(dir.path + "/T.SET");
  ASSERT_TRUE(lock.Held());
  for (const std::string line : {"$C give T 3", "$C remove T 3", "$C add T 3"}) {
    SCOPED_TRACE(line);
    const e2e::ShellRun r = RunShellLine(dir.path, line);
    EXPECT_EQ(r.code, 75);
    EXPECT_NE(r.err.find("T.SET is open in another CARDOLOG"), std::string::npos) << r.err;
  }
  EXPECT_EQ(ReadFile(dir.path + "/T.SPR"), Records(kDiscards));
  EXPECT_EQ(ReadFile(dir.path + "/T.SET"), Records(kCounts));
  for (const std::string line : {"$C spares T", "$C give --dry-run T 3", "$C remove --dry-run T 3"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(RunShellLine(dir.path, line).code, 0);
  }
}

// Usage errors, --help and -C DIR, as for the other commands.
TEST(ShellSpares, TheCommandLine) {
  e2e::TempDir dir;
  std::filesystem::create_directory(dir.path + "/sets");
  WriteTradeSet(dir.path + "/sets");
  struct Case {
    const char* line;
    int code;
    const char* out;  // the start of stdout
    const char* err;  // in stderr
  };
  const Case cases[] = {
      {"$C spares --help", 0, "usage: cardolog spares [--json] SET\n\n", ""},
      {"$C give -h T", 0, "usage: cardolog give [--dry-run] SET [NUMBER...]\n\n", ""},
      {"$C remove --help", 0, "usage: cardolog remove [--dry-run] SET [NUMBER...]\n\n", ""},
      {"$C spares", 64, "", "spares takes one set"},
      {"$C spares T U", 64, "", "spares takes one set"},
      {"$C give", 64, "", "give takes a set"},
      {"$C remove --json T 1", 64, "", "remove: unknown option '--json'"},
      {"$C spares NOPE", 2, "", "Runtime error 2 at open NOPE.SET"},
      {"$C -C sets spares T", 0, "3-4\n", ""},
      {"$C -C sets give T 4", 0, "4         GIVE from the spares\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const e2e::ShellRun r = RunShellLine(dir.path, c.line);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  EXPECT_EQ(ReadFile(dir.path + "/sets/T.SET"), Records({0, 0, 1, 2, 2, 0, 0, 0, 0, 0, 1}));
}

// The spares file is the set's companion in whatever case it is spelled,
// and one cut short (a program killed while making it) holds no discards
// beyond its end; in a directory of sets each set has its own.
TEST(ShellSpares, TheSetsOwnSparesFileInAnySpellingAndLength) {
  e2e::TempDir dir;
  WriteTradeSet(dir.path);
  std::filesystem::rename(dir.path + "/T.SPR", dir.path + "/t.spr");
  WriteFile(dir.path + "/U.SET", Records({0, 1, 1, 1}));
  WriteFile(dir.path + "/U.INF", "Upper Deck\r\n1\r\n");
  WriteFile(dir.path + "/U.SPR", Records({0, 0, 2}));
  WriteFile(dir.path + "/V.SET", Records({0, 1, 1, 1}));
  WriteFile(dir.path + "/V.INF", "Victory\r\n1\r\n");
  EXPECT_EQ(RunShellLine(dir.path, "$C spares t").out, "3-4\n");
  EXPECT_EQ(RunShellLine(dir.path, "$C spares U").out, "2 x2\n");
  EXPECT_EQ(RunShellLine(dir.path, "$C spares V").out, "\n");
  const e2e::ShellRun all = RunShellLine(dir.path, "$C status --json");
  const std::optional<json_reader::Value> doc = json_reader::Parse(all.out);
  ASSERT_TRUE(doc) << all.out;
  ASSERT_EQ(doc->items.size(), 3u);
  EXPECT_EQ((*doc)[0]["spares"].number, 2);
  EXPECT_EQ((*doc)[1]["spares"].number, 2);
  EXPECT_EQ((*doc)[2]["spares"].number, 0);
  // A discard of U's card 3 writes past the short file's end.
  ASSERT_EQ(RunShellLine(dir.path, "$C add U 3").code, 0);
  EXPECT_EQ(ReadFile(dir.path + "/U.SPR"), Records({0, 0, 2, 1}));
}

constexpr const char* kStrace = "/usr/bin/strace";

struct BurstCase {
  const char* name;
  std::vector<std::string> args;  // after the program's name
  std::vector<std::string> bursts;
  int writes;  // of the spares file: its making writes its last record too
  int syncs;
  std::vector<int> spares;  // the spares file after
};

class SparesSyncedBeforeEachWait : public ::testing::TestWithParam<BurstCase> {};

// A slow pipe: what came in one burst is written through and the spares
// file synced once, before the command waits for the next.
TEST_P(SparesSyncedBeforeEachWait, OneSyncPerBurst) {
  if (access(kStrace, X_OK) != 0) GTEST_SKIP() << kStrace << " is not installed";
  const BurstCase& c = GetParam();
  e2e::TempDir dir;
  WriteFile(dir.path + "/P.SET", Records({0, 1, 1, 1, 1, 0}));
  WriteFile(dir.path + "/P.INF", "Pile\r\n1\r\n");
  if (c.args.front() == "give") WriteFile(dir.path + "/P.SPR", Records({0, 2, 2, 2, 0, 0}));
  const std::string fifo = dir.path + "/numbers", trace = dir.path + "/trace", out = dir.path + "/out";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(fifo.c_str(), O_RDONLY);
    const int verdicts = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(verdicts, 1);
    if (chdir(dir.path.c_str()) != 0) _exit(127);
    std::vector<const char*> argv = {kStrace, "-f", "-y", "-o", trace.c_str(), "-e",
                                     "trace=read,pwrite64,fdatasync,poll", CARDOLOG_BINARY};
    for (const std::string& arg : c.args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    execv(kStrace, const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  const int writer = open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  // The program waits on its standard input, the fifo, once it has read all
  // that came: every verdict of it is out by then.
  const auto waitsOnTheFifo = [&] {
    for (const auto& task : std::filesystem::directory_iterator("/proc")) {
      std::error_code error;
      if (!std::filesystem::equivalent(std::filesystem::read_symlink(task.path() / "exe", error), CARDOLOG_BINARY,
                                       error))
        continue;
      if (!std::filesystem::equivalent(task.path() / "cwd", dir.path, error)) continue;
      std::ifstream syscall(task.path() / "syscall");
      std::string number, fd;
      syscall >> number >> fd;
      return number == "0" && fd == "0x0";
    }
    return false;
  };
  std::size_t lines = 0;
  for (const std::string& burst : c.bursts) {
    ASSERT_EQ(write(writer, burst.data(), burst.size()), static_cast<ssize_t>(burst.size()));
    lines += static_cast<std::size_t>(std::count(burst.begin(), burst.end(), '\n'));
    ASSERT_TRUE(eventually::Holds([&] { return e2e::Lines(ReadFile(out)).size() >= lines && waitsOnTheFifo(); }))
        << "burst " << burst;
  }
  close(writer);
  int status = 0;
  const bool ended = eventually::Holds([&] { return waitpid(pid, &status, WNOHANG) == pid; });
  if (!ended) kill(pid, SIGKILL);
  ASSERT_TRUE(ended);
  const e2e::WaitTrace t = e2e::ReadWaitTrace(trace, "/P.SPR>");
  EXPECT_EQ(t.writes, c.writes);
  EXPECT_EQ(t.syncs, c.syncs) << "one sync per burst";
  EXPECT_TRUE(t.unsyncedWaits.empty()) << t.unsyncedWaits.front();
  EXPECT_EQ(ReadFile(dir.path + "/P.SPR"), Records(c.spares));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SparesSyncedBeforeEachWait,
    ::testing::Values(BurstCase{"AddDiscards", {"add", "P"}, {"1\n2\n", "1\n5\n", "3\n3\n4\n"}, 7, 3,
                                {0, 2, 1, 2, 1, 0}},
                      BurstCase{"Give", {"give", "P"}, {"1\n2\n", "1\n5\n", "3\n3\n4\n"}, 5, 3,
                                {0, 0, 1, 0, 0, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
