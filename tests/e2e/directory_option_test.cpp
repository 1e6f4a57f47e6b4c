// SPDX-License-Identifier: MIT
// -C DIR and --directory=DIR: the program and every shell command work in
// DIR as if started there; a DIR that cannot be entered ends the run at once
// with one line on stderr and the DOS code of the failure.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "long_runs.h"

namespace {

using e2e::ReadFile;
using e2e::WriteFile;

void WriteTestSet(const std::string& dir) {
  e2e::WriteSet(dir, 10, 2, 0);
  WriteFile(dir + "/CARDS.INF", "Chosen dir\r\n2\r\n");
}

struct ShellCase {
  const char* name;
  std::vector<std::string> args;  // after the directory option
};

class DirectoryOption : public ::testing::TestWithParam<ShellCase> {};

// The command run from elsewhere with -C gives what it gives when run in
// the directory itself, and changes the files there alike.
TEST_P(DirectoryOption, EveryShellCommandWorksInTheChosenDirectory) {
  const ShellCase& c = GetParam();
  e2e::TempDir here, chosen, elsewhere;
  WriteTestSet(here.path);
  WriteTestSet(chosen.path);
  const auto inPlace = e2e::RunCaptured(c.args, here.path);
  ASSERT_TRUE(inPlace.has_value());
  ASSERT_EQ(inPlace->status.code, 0) << inPlace->err;
  for (const std::vector<std::string>& option :
       {std::vector<std::string>{"-C", chosen.path}, std::vector<std::string>{"--directory=" + chosen.path}}) {
    SCOPED_TRACE(option[0]);
    WriteTestSet(chosen.path);
    std::vector<std::string> args = option;
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = e2e::RunCaptured(args, elsewhere.path);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->status.code, 0) << run->err;
    EXPECT_EQ(run->err, "");
    EXPECT_EQ(run->out, inPlace->out);
    EXPECT_EQ(ReadFile(chosen.path + "/CARDS.SET"), ReadFile(here.path + "/CARDS.SET"));
    EXPECT_EQ(ReadFile(chosen.path + "/CARDS.INF"), ReadFile(here.path + "/CARDS.INF"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DirectoryOption,
    ::testing::Values(ShellCase{"Status", {"status", "CARDS"}}, ShellCase{"Add", {"add", "CARDS", "3", "3", "7"}},
                      ShellCase{"PrintInventory", {"print", "inventory", "CARDS"}},
                      ShellCase{"PrintMissing", {"print", "missing", "cards.set"}},
                      ShellCase{"Export", {"export", "CARDS"}}),
    [](const ::testing::TestParamInfo<ShellCase>& param) { return std::string(param.param.name); });

struct RefusedCase {
  const char* name;
  std::vector<std::string> args;  // {} stands for the directory's path
  int code;
  std::string err;  // {} stands for the directory's path
};

std::string Filled(std::string text, const std::string& path) {
  for (std::size_t at; (at = text.find("{}")) != std::string::npos;) text.replace(at, 2, path);
  return text;
}

class RefusedDirectory : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedDirectory, IsOneLineOnStderrAndItsDosCode) {
  const RefusedCase& c = GetParam();
  e2e::TempDir base;
  WriteFile(base.path + "/a file", "");
  const std::string path = base.path + "/" + (c.code == 3 && c.name == std::string("AFile") ? "a file" : "none");
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(Filled(arg, path));
  const auto run = e2e::RunCaptured(args, base.path);
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(run->status.code, c.code);
  EXPECT_EQ(run->err, Filled(c.err, path));
  EXPECT_EQ(run->out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedDirectory,
    ::testing::Values(
        RefusedCase{"Missing", {"-C", "{}", "status", "CARDS"}, 3,
                    "cardolog: cannot work in {}: No such file or directory\n"},
        RefusedCase{"MissingForTheProgram", {"--directory={}"}, 3,
                    "cardolog: cannot work in {}: No such file or directory\n"},
        RefusedCase{"AFile", {"-C", "{}", "export", "CARDS"}, 3, "cardolog: cannot work in {}: Not a directory\n"},
        RefusedCase{"NoDirectoryGiven", {"-C"}, 64, "cardolog: -C needs a directory\n"}),
    [](const ::testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.name); });

// A directory without search permission. Root enters any directory, so as
// root the program runs as nobody for this case.
TEST(RefusedDirectory, OneThatCannotBeEnteredIsAccessDenied5) {
  e2e::TempDir base;
  const std::string locked = base.path + "/locked";
  ASSERT_EQ(mkdir(locked.c_str(), 0), 0);
  chmod(base.path.c_str(), 0755);
  std::string command;
  if (geteuid() == 0) {
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "root, and no setpriv to run as another user";
    command = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  command += "'" CARDOLOG_BINARY "' -C '" + locked + "' status CARDS 2>'" + base.path + "/err'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 5);
  EXPECT_EQ(ReadFile(base.path + "/err"), "cardolog: cannot work in " + locked + ": Permission denied\n");
}

// The program itself, in a terminal: the set in DIR is chosen at start-up
// and the files written there, none where it was started.
TEST(DirectoryOptionInATerminal, TheProgramFindsAndWritesTheSetsThere) {
  e2e::TempDir chosen;
  WriteTestSet(chosen.path);
  e2e::Launch launch;
  launch.withSet = false;
  launch.args = {"-C", chosen.path};
  e2e::Session session(launch);
  ptyterm::PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  t.PressKey(VTERM_KEY_ENTER);  // Add Cards
  ASSERT_TRUE(t.WaitForText("Enter card numbers now.")) << t.ScreenText();
  t.TypeText("4");
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("FILE:  Set #1")) << t.ScreenText();
  EXPECT_EQ(e2e::Counts(chosen.path + "/CARDS.SET")[4], 1);
  t.TypeText("X");
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("Quit CARDOLOG")) << t.ScreenText();
  t.PressKey(VTERM_KEY_ESCAPE);
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << t.ScreenText();
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(std::filesystem::is_empty(session.dir.path)) << "files where it was started";
}

}  // namespace
