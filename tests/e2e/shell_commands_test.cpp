// SPDX-License-Identifier: MIT
// The collection from the shell: status, add, print and export on the real
// binary, with no terminal, checked against the files and against what the
// screens write for the same set.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "long_runs.h"

namespace {

using e2e::ReadFile;
using e2e::WriteFile;
using ptyterm::PtyTerminal;

using e2e::WriteTestSet;

std::vector<int> CountsOf(const std::string& path) { return e2e::Counts(path); }

// The program with a shell line's stdin; stdout, stderr and the exit status.
struct Shell {
  std::string out, err;
  int code = -1;
};
Shell RunWithInput(const std::string& dir, const std::string& args, const std::string& input) {
  const std::string in = dir + "/.stdin", out = dir + "/.stdout", err = dir + "/.stderr";
  WriteFile(in, input);
  const std::string line = "cd '" + dir + "' && env -u TERM '" CARDOLOG_BINARY "' " + args + " <'" + in + "' >'" + out +
                           "' 2>'" + err + "'";
  Shell shell;
  const int status = std::system(line.c_str());
  shell.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  shell.out = ReadFile(out);
  shell.err = ReadFile(err);
  return shell;
}

Shell RunCommand(const std::string& dir, const std::string& args) { return RunWithInput(dir, args, ""); }

TEST(ShellStatus, TheSetAtAGlance) {
  e2e::TempDir dir;
  WriteTestSet(dir.path);
  for (const char* name : {"T", "t.set", "T.SET"}) {
    SCOPED_TRACE(name);
    const Shell s = RunCommand(dir.path, std::string("status ") + name);
    EXPECT_EQ(s.code, 0) << s.err;
    EXPECT_EQ(s.err, "");
    EXPECT_EQ(s.out,
              "set name:  Topps 1990\n"
              "set file:  T.SET\n"
              "cards:     10\n"
              "sets:      3\n"
              "spares:    0 copies of 0 cards\n"
              "\n"
              "set      held      of  percent  missing\n"
              "1           8      10    80.0%        2\n"
              "2           5      10    50.0%        5\n"
              "3           3      10    30.0%        7\n"
              "all         3      10    30.0%        7\n");
  }
}

// Each number in the forms the screens take, filed by their rule, written
// through; the refused ones leave the file alone and make the status 65.
TEST(ShellAdd, NumbersAreFiledByTheScreensRule) {
  e2e::TempDir dir;
  WriteTestSet(dir.path);
  const Shell s = RunCommand(dir.path, "add T 1 '  1' +7 '$0A' 4 11 -1 1");
  EXPECT_EQ(s.code, 65) << s.err;
  EXPECT_EQ(s.out,
            "1         FILE into set #1\n"
            "  1       FILE into set #2\n"
            "+7        FILE into set #1\n"
            "$0A       FILE into set #2\n"
            "4         DISCARD, in all sets\n"
            "11        refused: not a card of this set\n"
            "-1        refused: not a card of this set\n"
            "1         FILE into set #3\n");
  EXPECT_EQ(CountsOf(dir.path + "/T.SET"), (std::vector<int>{0, 3, 1, 2, 3, 3, 1, 1, 2, 3, 2}));
}

// Without numbers, one per line from standard input (CR LF lines too), up
// to a line "X"; every number taken is status 0.
TEST(ShellAdd, ALineListFromStandardInput) {
  e2e::TempDir dir;
  WriteTestSet(dir.path);
  const Shell s = RunWithInput(dir.path, "add T", "7\r\n7\n$01\nX\n2\n");
  EXPECT_EQ(s.code, 0) << s.err;
  EXPECT_EQ(s.out, "7         FILE into set #1\n7         FILE into set #2\n$01       FILE into set #1\n");
  EXPECT_EQ(CountsOf(dir.path + "/T.SET"), (std::vector<int>{0, 1, 1, 2, 3, 3, 1, 2, 2, 3, 1}));
}

// The pages the Printer menu sends and the card list "Export Card List"
// writes, for the same set, byte for byte.
TEST(ShellPrintAndExport, TheBytesTheScreensWrite) {
  e2e::Launch launch;
  launch.withSet = false;
  launch.env = {{"CARDOLOG_PRINTER", "printed.prn"}};
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  e2e::WriteSet(session.dir.path, 40, 3, 1);
  WriteFile(session.dir.path + "/CARDS.SET", ReadFile(session.dir.path + "/CARDS.SET").replace(10, 2, "\x03\x00", 2));
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  ASSERT_TRUE(e2e::StartReport(t, e2e::Report::Missing, &why)) << why;
  ASSERT_TRUE(t.WaitUntil([&] { return t.FindRow("Printing for Set #") == 0 && t.FindRow("[ PRINTER MENU ]") != 0; }))
      << t.ScreenText();
  t.PressKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.WaitUntil([&] { return t.FindRow("[ PRINTER MENU ]") == 0; }));
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  // The Utilities menu's "Export Card List".
  for (int i = 0; i < 2; ++i) t.PressKey(VTERM_KEY_DOWN);
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("UTILITY MENU")) << t.ScreenText();
  for (int i = 0; i < 3; ++i) t.PressKey(VTERM_KEY_DOWN);
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("Press a key when ready.")) << t.ScreenText();
  t.TypeChar(' ');
  ASSERT_TRUE(t.WaitForText("Done!  Press a key.")) << t.ScreenText();
  t.TypeChar(' ');
  t.PressKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.WaitForText("Quit CARDOLOG"));
  t.PressKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.WaitForExit().has_value());

  const std::string printed = ReadFile(session.dir.path + "/printed.prn");
  const std::string exported = ReadFile(session.dir.path + "/CARDS.TXT");
  ASSERT_FALSE(printed.empty());
  ASSERT_FALSE(exported.empty());
  const Shell print = RunCommand(session.dir.path, "print missing CARDS");
  EXPECT_EQ(print.code, 0) << print.err;
  EXPECT_EQ(print.out, printed);
  const Shell exportCommand = RunCommand(session.dir.path, "export cards");
  EXPECT_EQ(exportCommand.code, 0) << exportCommand.err;
  EXPECT_EQ(exportCommand.out, exported);
  EXPECT_EQ(ReadFile(session.dir.path + "/printed.prn"), printed) << "the command printed to the printer";
  EXPECT_EQ(ReadFile(session.dir.path + "/CARDS.TXT"), exported) << "the command wrote the export file";
}

// While the program has the set open, add is refused with status 75 and
// leaves the file alone; status, print and export read it without the lock,
// and say what they say of it when nobody has it open.
TEST(ShellCommands, ASetOpenInTheProgramIsReadButNotWritten) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  const std::vector<std::string> readers = {"status CARDS", "export CARDS", "print inventory CARDS"};
  std::vector<Shell> alone;
  for (const std::string& args : readers) alone.push_back(RunCommand(session.dir.path, args));
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  const std::string before = ReadFile(session.dir.path + "/CARDS.SET");
  const Shell add = RunCommand(session.dir.path, "add CARDS 3");
  EXPECT_EQ(add.code, 75);
  EXPECT_EQ(add.out, "");
  EXPECT_EQ(add.err, "cardolog: CARDS.SET is open in another CARDOLOG; close it there first\n");
  for (std::size_t i = 0; i < readers.size(); ++i) {
    SCOPED_TRACE(readers[i]);
    const Shell s = RunCommand(session.dir.path, readers[i]);
    EXPECT_EQ(s.code, 0) << s.err;
    EXPECT_EQ(s.err, "");
    EXPECT_FALSE(s.out.empty());
    EXPECT_EQ(s.out, alone[i].out);
  }
  EXPECT_EQ(ReadFile(session.dir.path + "/CARDS.SET"), before);
}

// Failures are the screens' run-time errors, as one line with the reason;
// wrong words are usage errors.
TEST(ShellCommands, ErrorsAndUsage) {
  e2e::TempDir dir;
  WriteTestSet(dir.path);
  WriteFile(dir.path + "/NOINFO.SET", std::string(6, '\0'));
  struct Case {
    const char* args;
    int code;
    const char* err;  // the start of stderr
  };
  const Case cases[] = {
      {"status NOINFO", 2, "cardolog: Runtime error 2 at open NOINFO.INF (No such file or directory)\n"},
      {"add NOPE 1", 2, "cardolog: Runtime error 2 at open NOPE.SET (No such file or directory)\n"},
      {"print T", 64, "cardolog: print takes inventory or missing, and a set\n"},
      {"print everything T", 64, "cardolog: print takes inventory or missing, and a set\n"},
      {"status T T", 64, "cardolog: status takes one set, or none for every set\n"},
      {"export T T", 64, "cardolog: export takes one set\n"},
      {"add", 64, "cardolog: add takes a set"},
      {"status --verbose T", 64, "cardolog: status: unknown option '--verbose'\n"},
      {"add T 1 --all", 64, "cardolog: add: unknown option '--all'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Shell s = RunCommand(dir.path, c.args);
    EXPECT_EQ(s.code, c.code);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err.rfind(c.err, 0), 0u) << s.err;
  }
  EXPECT_EQ(CountsOf(dir.path + "/T.SET"), (std::vector<int>{0, 0, 1, 2, 3, 3, 1, 0, 2, 3, 1}));
}

// "--" ends the options of the program and of each command: every word after
// it is an operand, however it looks; before it, options stand anywhere.
TEST(ShellCommands, TwoDashesEndTheOptions) {
  e2e::TempDir dir;
  WriteTestSet(dir.path);
  WriteFile(dir.path + "/--ODD.SET", ReadFile(dir.path + "/T.SET"));
  WriteFile(dir.path + "/--ODD.INF", "Odd\r\n3\r\n");
  struct Case {
    const char* args;
    int code;
    const char* out;  // stdout, whole
    const char* err;  // the start of stderr
  };
  const Case cases[] = {
      {"add -- T 7", 0, "7         FILE into set #1\n", ""},
      {"add --dry-run -- T 7", 0, "7         FILE into set #2\n", ""},
      {"add T -- --json", 65, "--json    refused: not a number\n", ""},
      {"add -- --dry-run T 7", 2, "", "cardolog: Runtime error 2 at open --dry-run.SET"},
      {"missing -- --ODD 3", 0, "1-3, 6-8, 10\n", ""},
      {"missing --ODD 3", 64, "", "cardolog: missing: unknown option '--ODD'\n"},
      {"status -- -h", 2, "", "cardolog: Runtime error 2 at open -h.SET"},
      {"missing -- T --", 64, "", "cardolog: missing takes a set's number, 1 or more: --\n"},
      {"-C . -- missing T 3", 0, "1-3, 6-8, 10\n", ""},
      {"-- --version", 64, "", "cardolog: unknown argument '--version'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Shell s = RunCommand(dir.path, c.args);
    EXPECT_EQ(s.code, c.code) << s.err;
    EXPECT_EQ(s.out, c.out);
    EXPECT_EQ(s.err.rfind(c.err, 0), 0u) << s.err;
  }
  EXPECT_EQ(CountsOf(dir.path + "/T.SET"), (std::vector<int>{0, 0, 1, 2, 3, 3, 1, 1, 2, 3, 1}));
}

}  // namespace
