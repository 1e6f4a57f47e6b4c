// SPDX-License-Identifier: MIT
// `cardolog create` and the screens' "Create a New Set" for the same answers
// do the same file operations: the same temporary names, writes, syncs and
// renames, in the same order, as strace sees them on the real binary.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "long_runs.h"

namespace {

using ptyterm::PtyTerminal;

constexpr const char* kStrace = "/usr/bin/strace";
const char* const kTraced = "trace=openat,rename,renameat,renameat2,fcntl,fdatasync,fsync,unlink,unlinkat,write,pwrite64";

bool StraceWorks() {
  if (access(kStrace, X_OK) != 0) return false;
  const std::string command = std::string(kStrace) + " -o /dev/null /bin/true >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The trace's operations on the files of dir from the first temporary file
// to the last rename, in order, with what differs from process to process
// taken out: descriptor numbers, the process id in a temporary name, the
// directory's own path.
std::vector<std::string> FileOperations(const std::string& trace, const std::string& dir) {
  std::ifstream in(trace);
  const std::regex descriptor(R"(\b\d+<)"), pidInName(R"((\.cardolog-[0-9A-Za-z]+)-\d+-[0-9a-f]+\.tmp)");
  std::vector<std::string> operations;
  std::size_t lastRename = 0;
  for (std::string line; std::getline(in, line);) {
    if (operations.empty() && line.find(".cardolog-") == std::string::npos) continue;
    if (line.find(dir) == std::string::npos && line.find(".cardolog-") == std::string::npos) continue;
    line = std::regex_replace(line, descriptor, "<");
    line = std::regex_replace(line, pidInName, "$1-PID.tmp");
    for (std::size_t at; (at = line.find(dir)) != std::string::npos;) line.replace(at, dir.size(), "DIR");
    operations.push_back(line);
    if (line.starts_with("rename")) lastRename = operations.size();
  }
  operations.resize(lastRename);
  return operations;
}

void Line(PtyTerminal& t, const std::string& text) {
  t.TypeText(text);
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForInputTaken());
}

TEST(ShellCreate, TheFileOperationsOfTheScreensCreation) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace a program here";
  e2e::TempDir traces;
  // The screens: a first start in an empty directory, the form answered.
  e2e::Launch launch;
  launch.withSet = false;
  launch.wrapper = {kStrace, "-y", "-o", traces.path + "/screens", "-e", kTraced};
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  ASSERT_TRUE(e2e::PassTheTitle(t, 10000)) << t.ScreenText();
  ASSERT_TRUE(t.WaitForText("Create a new set?")) << t.ScreenText();
  t.TypeChar('y');
  ASSERT_TRUE(t.WaitForText("Enter name of set to create")) << t.ScreenText();
  ASSERT_NO_FATAL_FAILURE(Line(t, "TOPPS"));
  ASSERT_NO_FATAL_FAILURE(Line(t, "12"));
  ASSERT_NO_FATAL_FAILURE(Line(t, "Topps 1990"));
  ASSERT_NO_FATAL_FAILURE(Line(t, "2"));
  ASSERT_TRUE(t.WaitForText("Card file created successfully.")) << t.ScreenText();
  t.TypeChar(' ');
  ASSERT_TRUE(t.WaitForText("TOPPS.SET")) << t.ScreenText();
  // F2 leaves the selector; no to another new set ends the program.
  t.PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(2)));
  ASSERT_TRUE(t.WaitForText("Create a new set?")) << t.ScreenText();
  t.TypeChar('n');
  ASSERT_TRUE(t.WaitForExit().has_value()) << t.ScreenText();

  // The shell, in a directory of its own, with the same answers.
  e2e::TempDir shellDir;
  // A sanitizer build's leak check cannot run under ptrace: it is left out here.
  const std::string command = "cd '" + shellDir.path + "' && LSAN_OPTIONS=detect_leaks=0 " + kStrace + " -y -o '" +
                              traces.path + "/shell' -e " +
                              kTraced + " '" CARDOLOG_BINARY "' create TOPPS 12 2 'Topps 1990' </dev/null >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);

  const std::vector<std::string> screens = FileOperations(traces.path + "/screens", session.dir.path);
  const std::vector<std::string> shell = FileOperations(traces.path + "/shell", shellDir.path);
  EXPECT_EQ(shell, screens);
  // What the comparison rests on: both files written under hidden names, synced, renamed.
  int renames = 0, syncs = 0;
  for (const std::string& op : shell) {
    renames += op.starts_with("rename");
    syncs += op.starts_with("fdatasync") || op.starts_with("fsync");
  }
  EXPECT_EQ(renames, 2);
  EXPECT_GE(syncs, 2);
  EXPECT_EQ(e2e::ReadFile(shellDir.path + "/TOPPS.SET"), e2e::ReadFile(session.dir.path + "/TOPPS.SET"));
  EXPECT_EQ(e2e::ReadFile(shellDir.path + "/TOPPS.INF"), e2e::ReadFile(session.dir.path + "/TOPPS.INF"));
}

}  // namespace
