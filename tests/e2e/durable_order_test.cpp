// SPDX-License-Identifier: MIT
// The order in which every operation that changes files reaches the disk, as
// strace sees it on the real binary, one row per operation:
//  - a temporary file is fdatasync'ed after its last write and before its
//    rename, and the directory is fsync'ed after the rename, before anything
//    else is renamed or shown and before the program ends;
//  - an info file takes its place before the set file it belongs to;
//  - a set file written to is fdatasync'ed before the program next writes to
//    the terminal or standard output, which may report what was written.
// A new command that changes files is one more row of kOperations.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <regex>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "eventually.h"
#include "long_runs.h"

namespace {

using ptyterm::PtyTerminal;

constexpr const char* kStrace = "/usr/bin/strace";
const char* const kTraced =
    "trace=write,pwrite64,writev,pwritev,pwritev2,fdatasync,fsync,rename,renameat,renameat2";

bool StraceWorks() {
  if (access(kStrace, X_OK) != 0) return false;
  const std::string command = std::string(kStrace) + " -o /dev/null /bin/true >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What a trace shows against the rules, and what it rests on.
struct Order {
  std::vector<std::string> breaches;  // each with the trace line that breaks a rule
  std::vector<std::string> renamed;   // the final names, in the order they took their places
  long setWritesShown = 0;            // writes to the terminal or stdout after a set file's written records
};

std::string Dirname(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}
std::string Basename(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The files of counts that report nothing until synced: the set file and its spares.
bool IsCountsFile(const std::string& path) { return path.ends_with(".SET") || path.ends_with(".SPR"); }

// strace -y lines of one process: "call(FD</path>, ...) = RESULT" and
// "rename("FROM", "TO") = 0"; a relative name is one in dir.
Order ReadOrder(const std::string& tracePath, const std::string& dir) {
  static const std::regex onDescriptor(R"(^(\w+)\((\d+)<([^>]*)>)");
  static const std::regex renaming(R"re(^rename(?:at2?)?\((?:AT_FDCWD[^,]*, )?"([^"]*)", (?:AT_FDCWD[^,]*, )?"([^"]*)")re");
  const auto absolute = [&](const std::string& name) { return name.starts_with("/") ? name : dir + "/" + name; };
  Order order;
  std::map<std::string, bool> unsynced;  // by path: written since its last fdatasync/fsync
  std::string directoryOwed;             // the directory of the last rename, until it is fsync'ed
  bool setUnsynced = false;
  bool setWrittenSinceShown = false;
  const auto settleDirectory = [&](const std::string& line) {
    if (!directoryOwed.empty()) order.breaches.push_back("no fsync of " + directoryOwed + " before: " + line);
    directoryOwed.clear();
  };
  std::ifstream in(tracePath);
  for (std::string line; std::getline(in, line);) {
    if (line.find(" = -1 ") != std::string::npos || line.starts_with("+++") || line.starts_with("---")) continue;
    std::smatch m;
    if (std::regex_search(line, m, renaming)) {
      const std::string from = absolute(m[1]), to = absolute(m[2]);
      settleDirectory(line);
      if (unsynced[from]) order.breaches.push_back("renamed before its sync: " + line);
      unsynced[to] = unsynced[from];
      unsynced.erase(from);
      order.renamed.push_back(Basename(to));
      directoryOwed = Dirname(to);
      continue;
    }
    if (!std::regex_search(line, m, onDescriptor)) continue;
    const std::string call = m[1], fd = m[2], path = m[3];
    // Standard output and error, or the terminal on the program's own descriptor of it.
    const bool shown = fd == "1" || fd == "2" || path.starts_with("/dev/pts/");
    if (call.find("write") != std::string::npos && shown) {
      settleDirectory(line);
      if (setUnsynced) order.breaches.push_back("shown before the set file's sync: " + line.substr(0, 100));
      if (setWrittenSinceShown) ++order.setWritesShown;
      setWrittenSinceShown = false;
    } else if (call.find("write") != std::string::npos) {
      unsynced[path] = true;
      if (IsCountsFile(path)) setUnsynced = setWrittenSinceShown = true;
    } else if (call == "fdatasync" || call == "fsync") {
      unsynced[path] = false;
      if (IsCountsFile(path)) setUnsynced = std::any_of(unsynced.begin(), unsynced.end(), [](const auto& entry) {
        return entry.second && IsCountsFile(entry.first);
      });
      if (path == directoryOwed) directoryOwed.clear();
    }
  }
  settleDirectory("the end of the program");
  for (const auto& [path, dirty] : unsynced)
    if (dirty && IsCountsFile(path)) order.breaches.push_back("never synced: " + path);
  // Both in one operation: the info file first, so that a set file never
  // stands without the info file that goes with it.
  const auto position = [&](std::string_view suffix) {
    return std::find_if(order.renamed.begin(), order.renamed.end(),
                        [&](const std::string& name) { return name.ends_with(suffix); });
  };
  if (position(".SET") != order.renamed.end() && position(".INF") != order.renamed.end() &&
      position(".SET") < position(".INF"))
    order.breaches.push_back("the set file took its place before its info file");
  return order;
}

// Where a row runs: a directory of its own with a set in it, and strace's
// output beside it.
struct Room {
  e2e::TempDir dir;
  e2e::TempDir traces;
  std::string trace = traces.path + "/trace";
  std::vector<std::string> Strace() const { return {kStrace, "-y", "-o", trace, "-e", kTraced}; }
};

// The screens under strace in the room, from the main screen on; body works
// them and leaves them at the main menu, which Esc then ends.
void OnTheScreens(const Room& room, const std::function<void(PtyTerminal&)>& body) {
  e2e::Launch launch;
  launch.workdir = room.dir.path;
  launch.wrapper = room.Strace();
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why, 20000)) << why;
  ASSERT_NO_FATAL_FAILURE(body(t));
  ASSERT_TRUE(t.WaitForText("Quit CARDOLOG")) << t.ScreenText();
  t.PressKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.WaitForExit().has_value()) << t.ScreenText();
}

void Line(PtyTerminal& t, const std::string& text) {
  t.TypeText(text);
  t.PressKey(VTERM_KEY_ENTER);
}

// From the main menu with its bar on the first item: item `item` of the
// Utility menu, whose bar starts on its first item.
void OpenUtility(PtyTerminal& t, int item) {
  for (int i = 0; i < 6; ++i) t.PressKey(VTERM_KEY_DOWN);
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("UTILITY MENU")) << t.ScreenText();
  for (int i = 1; i < item; ++i) t.PressKey(VTERM_KEY_DOWN);
  t.PressKey(VTERM_KEY_ENTER);
}

void LeaveUtility(PtyTerminal& t) {
  ASSERT_TRUE(t.WaitForText("UTILITY MENU")) << t.ScreenText();
  t.PressKey(VTERM_KEY_ESCAPE);
}

int Filed(const std::string& setPath) {
  int sum = 0;
  for (const int count : e2e::Counts(setPath)) sum += count;
  return sum;
}

// The traced program: strace's child that runs our binary (strace forks
// children of its own to try ptrace out).
pid_t TracedProgram(pid_t strace) {
  std::ifstream children("/proc/" + std::to_string(strace) + "/task/" + std::to_string(strace) + "/children");
  for (pid_t child = 0; children >> child;) {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", error);
    if (!error && std::filesystem::equivalent(exe, CARDOLOG_BINARY, error)) return child;
  }
  return 0;
}

bool ReadsStdin(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  std::string number, fd;
  in >> number >> fd;
  return number == "0" && fd == "0x0";
}

// A shell command under strace in the room, its standard output a pipe that
// the test reads to the end. Its input comes in bursts: each is written
// once the command has filed the one before and waits on standard input,
// then the input ends. setFile is the set whose cards count as filed.
void FromTheShell(const Room& room, const std::vector<std::string>& args, const std::vector<std::string>& bursts,
                  const std::string& setFile) {
  int input[2], output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  std::vector<std::string> command = room.Strace();
  command.push_back(CARDOLOG_BINARY);
  command.insert(command.end(), args.begin(), args.end());
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input[0], 0);
    dup2(output[1], 1);
    for (const int fd : {input[0], input[1], output[0], output[1]}) close(fd);
    if (chdir(room.dir.path.c_str()) != 0) _exit(126);
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);  // a leak check cannot run under ptrace
    std::vector<char*> argv;
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(kStrace, argv.data());
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  // Drained by a thread of its own: a large output must not hold the command.
  std::string out;
  std::thread reader([&] {
    char buffer[65536];
    for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  });
  int filed = Filed(room.dir.path + "/" + setFile);
  for (const std::string& burst : bursts) {
    const pid_t program = [&] {
      pid_t p = 0;
      eventually::Holds([&] { return (p = TracedProgram(pid)) != 0; });
      return p;
    }();
    EXPECT_NE(program, 0);
    EXPECT_EQ(write(input[1], burst.data(), burst.size()), static_cast<ssize_t>(burst.size()));
    filed += static_cast<int>(std::count(burst.begin(), burst.end(), '\n'));
    EXPECT_TRUE(eventually::Holds(
        [&] { return Filed(room.dir.path + "/" + setFile) == filed && ReadsStdin(program); }))
        << "burst " << burst.substr(0, 40);
  }
  close(input[1]);
  int status = 0;
  const bool ended = eventually::Holds([&] { return waitpid(pid, &status, WNOHANG) == pid; });
  if (!ended) kill(pid, SIGKILL);
  reader.join();
  close(output[0]);
  ASSERT_TRUE(ended);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ", output:\n"
                                                             << out.substr(0, 400);
}

// Numbers, one a line: first, first+1, ... count of them.
std::string NumberLines(int first, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += std::to_string(first + i) + "\n";
  return lines;
}

struct Operation {
  const char* name;
  int cards = 10;  // the set CARDS in the room: this many cards for 2 sets
  std::function<void(const Room&)> run;
  std::vector<std::string> renamed;  // the names that take their places, in order
  bool filesCards = false;           // reports filed cards (so the sync rule has something to hold)
};

const Operation kOperations[] = {
    {"ScreensCreateANewSet", 10,
     [](const Room& room) {
       OnTheScreens(room, [](PtyTerminal& t) {
         t.PressKey(VTERM_KEY_DOWN);
         t.PressKey(VTERM_KEY_ENTER);
         ASSERT_TRUE(t.WaitForText("Create a new set?")) << t.ScreenText();
         t.TypeChar('y');
         ASSERT_TRUE(t.WaitForText("Enter name of set to create")) << t.ScreenText();
         for (const char* answer : {"TOPPS", "3000", "Topps 1990", "2"}) Line(t, answer);
         ASSERT_TRUE(t.WaitForText("Card file created successfully.")) << t.ScreenText();
         t.TypeChar(' ');
       });
     },
     {"TOPPS.INF", "TOPPS.SET"}},
    {"ShellCreate", 10,
     [](const Room& room) { FromTheShell(room, {"create", "TOPPS", "3000", "2", "Topps 1990"}, {}, "CARDS.SET"); },
     {"TOPPS.INF", "TOPPS.SET"}},
    {"ChangeSize", 10,
     [](const Room& room) {
       OnTheScreens(room, [](PtyTerminal& t) {
         ASSERT_NO_FATAL_FAILURE(OpenUtility(t, 1));
         ASSERT_TRUE(t.WaitForText("New number of cards in set")) << t.ScreenText();
         Line(t, "3000");
         ASSERT_TRUE(t.WaitForText("Conversion complete.")) << t.ScreenText();
         t.TypeChar(' ');
         ASSERT_NO_FATAL_FAILURE(LeaveUtility(t));
       });
     },
     {"CARDS.SET"}},
    {"ChangeNumberOfSets", 10,
     [](const Room& room) {
       OnTheScreens(room, [](PtyTerminal& t) {
         ASSERT_NO_FATAL_FAILURE(OpenUtility(t, 2));
         ASSERT_TRUE(t.WaitForText("New number of sets")) << t.ScreenText();
         Line(t, "3");
         ASSERT_TRUE(t.WaitForText("Press a key.")) << t.ScreenText();
         t.TypeChar(' ');
         ASSERT_NO_FATAL_FAILURE(LeaveUtility(t));
       });
     },
     {"CARDS.INF"}},
    {"ExportCardList", 3000,
     [](const Room& room) {
       OnTheScreens(room, [](PtyTerminal& t) {
         ASSERT_NO_FATAL_FAILURE(OpenUtility(t, 4));
         ASSERT_TRUE(t.WaitForText("Press a key when ready.")) << t.ScreenText();
         t.TypeChar(' ');
         ASSERT_TRUE(t.WaitForText("Done!  Press a key.")) << t.ScreenText();
         t.TypeChar(' ');
         ASSERT_NO_FATAL_FAILURE(LeaveUtility(t));
       });
     },
     {"CARDS.TXT"}},
    // Typed one by one, then pasted in one piece, more than a frame's worth.
    {"AddCards", 3000,
     [](const Room& room) {
       OnTheScreens(room, [&](PtyTerminal& t) {
         t.PressKey(VTERM_KEY_ENTER);
         ASSERT_TRUE(t.WaitForText("Number -->")) << t.ScreenText();
         const std::string set = room.dir.path + "/CARDS.SET";
         for (const char* card : {"4", "7"}) {
           const int filed = Filed(set);
           Line(t, card);
           ASSERT_TRUE(t.WaitUntil([&] { return Filed(set) == filed + 1; })) << t.ScreenText();
         }
         std::string paste;
         for (int card = 1; card <= 400; ++card) paste += std::to_string(card) + "\r";
         t.SendBytes(paste);
         ASSERT_TRUE(t.WaitUntil([&] { return Filed(set) == 402; }, 30000)) << t.ScreenText();
         Line(t, "X");
         ASSERT_TRUE(t.WaitUntil([&] { return t.FindRow("Number -->") == 0; })) << t.ScreenText();
       });
     },
     {},
     true},
    // A slow pipe: a burst, a wait, another burst.
    {"ShellAddInBursts", 10,
     [](const Room& room) { FromTheShell(room, {"add", "CARDS"}, {"1\n2\n3\n", "4\n5\n"}, "CARDS.SET"); },
     {},
     true},
    // A copy out of the trade box, a card taken back, a list of counts set.
    {"ShellGive", 10,
     [](const Room& room) {
       e2e::WriteFile(room.dir.path + "/CARDS.SPR", std::string(2 * 11, '\1'));
       FromTheShell(room, {"give", "CARDS", "1", "2-3"}, {}, "CARDS.SET");
     },
     {},
     false},
    {"ShellRemove", 10,
     [](const Room& room) {
       e2e::WriteSet(room.dir.path, 10, 2, 1);
       FromTheShell(room, {"remove", "CARDS", "1", "2-3"}, {}, "CARDS.SET");
     },
     {},
     false},
    {"ShellImport", 10,
     [](const Room& room) {
       e2e::WriteFile(room.dir.path + "/list", "1 2\n2,1\n3 x 2\n");
       FromTheShell(room, {"import", "CARDS", "list"}, {}, "CARDS.SET");
     },
     {"CARDS.SET"}},
    // More verdicts than one buffer of standard output holds, with no wait.
    {"ShellAddALongList", 8000,
     [](const Room& room) { FromTheShell(room, {"add", "CARDS"}, {NumberLines(1, 8000)}, "CARDS.SET"); },
     {},
     true},
};

void PrintTo(const Operation& operation, std::ostream* out) { *out << operation.name; }

class DurableOrder : public ::testing::TestWithParam<Operation> {};

TEST_P(DurableOrder, SyncsBeforeRenamesAndReports) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace a program here";
  const Operation& operation = GetParam();
  Room room;
  e2e::WriteSet(room.dir.path, operation.cards, 2, 0);
  ASSERT_NO_FATAL_FAILURE(operation.run(room));
  const Order order = ReadOrder(room.trace, room.dir.path);
  for (const std::string& breach : order.breaches) ADD_FAILURE() << breach;
  // What the rules rest on: the files were replaced, the cards shown.
  EXPECT_EQ(order.renamed, operation.renamed);
  if (operation.filesCards) {
    EXPECT_GT(order.setWritesShown, 0) << "no filed card was reported";
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, DurableOrder, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation>& row) { return row.param.name; });

}  // namespace
