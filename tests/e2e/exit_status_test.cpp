// SPDX-License-Identifier: MIT
// Every exit status the man page lists, by its number, from a run of the
// real binary that ends with it; and the man page lists no status that no
// run here gives. The numbers are written here and in the page, nowhere
// taken from the program's own constants.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "eventually.h"
#include "long_runs.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CARDOLOG_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CARDOLOG_UNDER_ASAN 1
#endif

namespace {

using ptyterm::PtyTerminal;

// `line` run by sh in dir, $C the binary; its status, or nullopt when it
// did not end in time.
std::optional<int> Shell(const std::string& dir, const std::string& line) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    setenv("C", CARDOLOG_BINARY, 1);
    setenv("TERM", "xterm-256color", 1);
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (!eventually::Holds([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
  }
  return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

// The screens on the set CARDS, taken to where `act` ends them.
std::optional<int> Screens(const std::function<void(PtyTerminal&)>& act) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  std::string why;
  if (!e2e::WaitForMainScreen(t, &why)) {
    ADD_FAILURE() << why;
    return std::nullopt;
  }
  act(t);
  const auto status = t.WaitForExit();
  if (!status.has_value() || !status->exited) return std::nullopt;
  return status->code;
}

std::optional<int> EndedBy(void (*end)(PtyTerminal&)) { return Screens(end); }

// The binary run in dir with its standard output a pipe whose reader has
// gone before it starts; its status as the shell gives it (128 + a signal).
std::optional<int> BesideAGoneReader(const std::string& dir, std::vector<std::string> args) {
  int ends[2];
  if (pipe(ends) != 0) return std::nullopt;
  close(ends[0]);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    signal(SIGPIPE, SIG_DFL);
    dup2(ends[1], 1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 2);
    std::vector<char*> argv = {const_cast<char*>(CARDOLOG_BINARY)};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(CARDOLOG_BINARY, argv.data());
    _exit(127);
  }
  close(ends[1]);
  int status = 0;
  if (!eventually::Holds([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

struct Ending {
  int status;
  const char* name;
  // Run in a directory that holds the set T (10 cards for 2 sets).
  std::function<std::optional<int>(const std::string& dir)> run;
  bool needsAddressSpaceLimit = false;  // a sanitizer cannot run under one
};

const Ending kEndings[] = {
    {0, "Done", [](const std::string& dir) { return Shell(dir, "$C status T"); }},
    {1, "DeclinedAtStartUp",
     [](const std::string&) {
       e2e::Session session;
       PtyTerminal& t = *session.term;
       if (!e2e::PassTheTitle(t) || !t.WaitForText("\u25BACARDS.SET")) return std::optional<int>();
       t.PressFunctionKey(2);
       if (!t.WaitForText("Create a new set?")) return std::optional<int>();
       t.TypeChar('n');
       const auto status = t.WaitForExit();
       return status.has_value() && status->exited ? std::optional<int>(status->code) : std::nullopt;
     }},
    {2, "DosFileNotFound", [](const std::string& dir) { return Shell(dir, "$C status NOPE"); }},
    {3, "DosPathNotFound", [](const std::string& dir) { return Shell(dir, "$C status T/"); }},
    {5, "DosAccessDenied",
     [](const std::string& dir) { return Shell(dir, "rm T.SET && mkfifo T.SET && $C add T 1"); }},
    {64, "Usage", [](const std::string& dir) { return Shell(dir, "$C frobnicate T"); }},
    {65, "SomeNumbersRefused", [](const std::string& dir) { return Shell(dir, "$C add T 1 11"); }},
    {69, "NoTerminal", [](const std::string& dir) { return Shell(dir, "$C"); }},
    {66, "NoInput", [](const std::string& dir) { return Shell(dir, "$C import T NOPE"); }},
    // A list import may read (under its 64 MiB) in less memory than it needs.
    {70, "Internal",
     [](const std::string& dir) {
       return Shell(dir, "head -c 60000000 /dev/zero | tr '\\0' '\\n' | prlimit --as=60000000 $C import T /dev/stdin");
     },
     true},
    {73, "CreateFindsTheSet", [](const std::string& dir) { return Shell(dir, "$C create T 10 2 Other"); }},
    {74, "OutputFailed", [](const std::string& dir) { return Shell(dir, "$C status T >/dev/full"); }},
    {75, "SetBusy",
     [](const std::string& dir) {
       // An open file's lock over the whole set, as another cardolog holds it.
       const int fd = open((dir + "/T.SET").c_str(), O_RDWR);
       struct flock whole {};
       whole.l_type = F_WRLCK;
       whole.l_whence = SEEK_SET;
       if (fd < 0 || fcntl(fd, F_OFD_SETLK, &whole) != 0) return std::optional<int>();
       const std::optional<int> status = Shell(dir, "$C add T 1");
       close(fd);
       return status;
     }},
    {141, "ReaderGone", [](const std::string& dir) { return BesideAGoneReader(dir, {"status", "T"}); }},
    {129, "HangUp", [](const std::string&) { return EndedBy([](PtyTerminal& t) { t.HangUp(); }); }},
    {130, "Interrupt", [](const std::string&) { return EndedBy([](PtyTerminal& t) { t.SendSignal(SIGINT); }); }},
    {131, "Quit", [](const std::string&) { return EndedBy([](PtyTerminal& t) { t.SendSignal(SIGQUIT); }); }},
    {143, "Terminate", [](const std::string&) { return EndedBy([](PtyTerminal& t) { t.SendSignal(SIGTERM); }); }},
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.status << " " << ending.name; }

// The statuses of each item of the man page's EXIT STATUS list (the
// section's first list; the DOS codes follow it), as the items' tags
// (".B 64", ".BR 2 \", \" 3 ...") give them.
std::vector<std::set<int>> ManPageStatuses() {
  std::ifstream in(CARDOLOG_MAN_PAGE);
  std::vector<std::set<int>> items;
  bool inSection = false, tagNext = false;
  const std::regex number(R"(\b(\d+)\b)");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(".SH")) inSection = line == ".SH EXIT STATUS";
    if (!inSection) continue;
    if (line == ".PP" && !items.empty()) break;
    if (line == ".TP") {
      tagNext = true;
      continue;
    }
    if (!tagNext) continue;
    tagNext = false;
    std::set<int> statuses;
    for (std::sregex_iterator it(line.begin(), line.end(), number), end; it != end; ++it)
      statuses.insert(std::stoi((*it)[1]));
    items.push_back(statuses);
  }
  return items;
}

class ExitStatus : public ::testing::TestWithParam<Ending> {};

TEST_P(ExitStatus, IsTheNumberTheManPageGives) {
  const Ending& ending = GetParam();
#ifdef CARDOLOG_UNDER_ASAN
  if (ending.needsAddressSpaceLimit) GTEST_SKIP() << "the address sanitizer cannot run in a small address space";
#endif
  const std::vector<std::set<int>> items = ManPageStatuses();
  EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const std::set<int>& item) { return item.contains(ending.status); }))
      << ending.status << " is not in the man page's EXIT STATUS list";
  e2e::TempDir dir;
  e2e::WriteFile(dir.path + "/T.SET", std::string(22, '\0'));
  e2e::WriteFile(dir.path + "/T.INF", "Topps 1990\r\n2\r\n");
  EXPECT_EQ(ending.run(dir.path), std::optional<int>(ending.status));
}

INSTANTIATE_TEST_SUITE_P(Statuses, ExitStatus, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& row) {
                           return std::to_string(row.param.status) + row.param.name;
                         });

// Each item of the man page's list is a status some run above ends with.
TEST(ExitStatusList, EveryItemOfTheManPageIsARow) {
  const std::vector<std::set<int>> items = ManPageStatuses();
  ASSERT_FALSE(items.empty()) << "no EXIT STATUS items in " << CARDOLOG_MAN_PAGE;
  for (const std::set<int>& item : items) {
    const bool covered = std::any_of(std::begin(kEndings), std::end(kEndings),
                                     [&](const Ending& ending) { return item.contains(ending.status); });
    EXPECT_TRUE(covered) << "no run ends with the man page's status " << *item.begin();
  }
}

}  // namespace
