// SPDX-License-Identifier: MIT
// The libraries the program loads itself, when it needs them: a shell
// command and --version start without the terminal database's library and
// zlib (here files of their names that are no libraries, found first), and
// the screens without the terminal library end as without a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "e2e_support.h"
#include "long_runs.h"

namespace {

struct NoLibraries {
  NoLibraries() {
    for (const char* name : {"libtinfo.so.6", "libncursesw.so.6", "libncurses.so.6", "libz.so.1"})
      e2e::WriteFile(dir.path + "/" + name, "not a library\n");
  }
  e2e::TempDir dir;
};

TEST(OwnLibraries, AShellCommandStartsWithoutTheScreensLibraries) {
  const NoLibraries none;
  e2e::TempDir work;
  e2e::WriteSet(work.path, 10, 2, 1);
  for (const char* args : {"--version", "status CARDS", "missing CARDS"}) {
    SCOPED_TRACE(args);
    const std::string command = "cd '" + work.path + "' && LD_LIBRARY_PATH='" + none.dir.path + "' '" CARDOLOG_BINARY
                                "' " + args + " >/dev/null 2>'" + work.path + "/err'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << e2e::ReadFile(work.path + "/err");
  }
}

TEST(OwnLibraries, TheScreensWithoutTheTerminalLibraryEndAsWithoutATerminal) {
  const NoLibraries none;
  e2e::TempDir errDir;
  e2e::Launch launch;
  launch.env = {{"LD_LIBRARY_PATH", none.dir.path}};
  launch.stderrFile = errDir.path + "/stderr";
  e2e::Session session(launch);
  const auto status = session.term->WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 69);
  const std::string said = e2e::ReadFile(launch.stderrFile);
  EXPECT_EQ(said.rfind("cardolog: cannot load the terminal library ", 0), 0u) << said;
  EXPECT_NE(said.find("libtinfo.so.6: "), std::string::npos) << said;
}

}  // namespace
