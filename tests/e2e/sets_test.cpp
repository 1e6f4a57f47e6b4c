// SPDX-License-Identifier: MIT
// A collector's first run and the durability of filed cards, on the real
// binary in a pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "e2e_support.h"

namespace {

using ptyterm::PtyTerminal;

using e2e::Counts;

void Line(PtyTerminal& t, const std::string& text) {
  t.TypeText(text);
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForInputTaken());
}

// Adds cards from the main menu's first item; the bar stands on it.
void AddCards(PtyTerminal& t, const std::vector<std::string>& cards) {
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("Number -->")) << t.ScreenText();
  for (const std::string& card : cards) Line(t, card);
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
}

// A first start in an empty directory: yes to a new set, its name typed key
// by key, 10 cards, "Topps 1990", 2 sets, up to the form's last message.
void CreateTheFirstSet(PtyTerminal& t, std::u32string_view name) {
  ASSERT_TRUE(e2e::PassTheTitle(t)) << t.ScreenText();
  ASSERT_TRUE(t.WaitForText("Create a new set?")) << t.ScreenText();
  t.TypeChar('y');
  ASSERT_TRUE(t.WaitForText("Enter name of set to create")) << t.ScreenText();
  for (const char32_t ch : name) t.TypeChar(ch);
  Line(t, "");
  Line(t, "10");
  Line(t, "Topps 1990");
  Line(t, "2");
  ASSERT_TRUE(t.WaitForText("Card file created ok.  10 records written.")) << t.ScreenText();
}

TEST(FirstRun, CreateASetChooseItAndFileCards) {
  e2e::Launch launch;
  launch.withSet = false;
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  ASSERT_NO_FATAL_FAILURE(CreateTheFirstSet(t, U"TOPPS"));
  t.TypeChar(' ');
  ASSERT_TRUE(t.WaitForText("\u25BATOPPS.SET")) << "the new set is listed:\n" << t.ScreenText();
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("Quit CARDOLOG")) << t.ScreenText();

  AddCards(t, {"3", "3", "3"});
  const int first = t.FindRow("Number --> 3");
  ASSERT_NE(first, 0) << t.ScreenText();
  EXPECT_NE(t.RowText(first).find("FILE:  Set #1"), std::string::npos) << t.ScreenText();
  EXPECT_NE(t.RowText(first + 1).find("FILE:  Set #2"), std::string::npos) << t.ScreenText();
  EXPECT_NE(t.RowText(first + 2).find("DISCARD.  Card in all sets."), std::string::npos) << t.ScreenText();
  EXPECT_NE(t.RowText(6).find("Playing with set:  TOPPS.SET"), std::string::npos) << t.RowText(6);

  Line(t, "X");
  ASSERT_TRUE(t.WaitUntil([&] { return t.FindRow("Number -->") == 0; })) << t.ScreenText();
  t.PressKey(VTERM_KEY_ESCAPE);
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << t.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  const std::vector<int> counts = Counts(session.dir.path + "/TOPPS.SET");
  ASSERT_EQ(counts.size(), 11u);
  EXPECT_EQ(counts[3], 2);
}

// A name typed with a character outside ASCII is created in UTF-8 and reads
// the same in the file list and in Add Cards.
TEST(FirstRun, ASetNamedWithAnUmlaut) {
  e2e::Launch launch;
  launch.withSet = false;
  e2e::Session session(launch);
  PtyTerminal& t = *session.term;
  ASSERT_NO_FATAL_FAILURE(CreateTheFirstSet(t, U"\u00DCmlaut"));
  EXPECT_TRUE(std::ifstream(session.dir.path + "/\xC3\x9Cmlaut.SET").good());
  EXPECT_TRUE(std::ifstream(session.dir.path + "/\xC3\x9Cmlaut.INF").good());
  t.TypeChar(' ');
  ASSERT_TRUE(t.WaitForText("\u25BA\u00DCmlaut.SET")) << t.ScreenText();
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("Quit CARDOLOG")) << t.ScreenText();
  AddCards(t, {});
  EXPECT_NE(t.RowText(6).find("Playing with set:  \u00DCmlaut.SET"), std::string::npos) << t.ScreenText();
}

TEST(FirstRun, DecliningAfterF2EndsWithExitCodeOne) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  ASSERT_TRUE(e2e::PassTheTitle(t)) << t.ScreenText();
  ASSERT_TRUE(t.WaitForText("\u25BACARDS.SET")) << t.ScreenText();
  t.PressFunctionKey(2);
  ASSERT_TRUE(t.WaitForText("Create a new set?")) << t.ScreenText();
  t.TypeChar('n');
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << t.ScreenText();
  EXPECT_EQ(status->code, 1);
  EXPECT_NE(t.FindRow("Thank you for using CARDOLOG!"), 0) << t.ScreenText();
}

// A card shown as filed is in the file: killed the next moment, with no
// chance to close or flush anything, the program has lost none.
TEST(Durability, AKilledProgramLosesNoFiledCard) {
  e2e::Session session;
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  AddCards(t, {"4", "7", "4"});
  ASSERT_TRUE(t.WaitUntil([&] { return t.FindRow("FILE:  Set #2") != 0; })) << t.ScreenText();
  t.SendSignal(SIGKILL);
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_FALSE(status->exited);
  EXPECT_EQ(status->signal, SIGKILL);
  const std::vector<int> counts = Counts(session.dir.path + "/CARDS.SET");
  ASSERT_EQ(counts.size(), 11u);
  EXPECT_EQ(counts[4], 2);
  EXPECT_EQ(counts[7], 1);
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A failed file operation ends the program with its DOS error code after the
// terminal has been given back; the message stays on the last screen as the
// original showed it, and the line on stderr adds the system's reason.
TEST(RunTimeError, AMissingInfoFileEndsWithError2) {
  e2e::TempDir errDir;
  e2e::Launch launch;
  launch.stderrFile = errDir.path + "/stderr";
  e2e::Session session(launch);
  std::remove((session.dir.path + "/CARDS.INF").c_str());
  PtyTerminal& t = *session.term;
  ASSERT_TRUE(e2e::ChooseTheSet(t)) << t.ScreenText();
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << t.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 2);
  EXPECT_FALSE(t.OnAltScreen());
  EXPECT_TRUE(t.CursorVisible());
  ASSERT_TRUE(t.AltScreenAtLeave().has_value());
  const std::string shown = "Runtime error 2 at open CARDS.INF";
  EXPECT_EQ(t.AltScreenAtLeave()->RowText(1), shown + std::string(80 - shown.size(), ' '))
      << t.AltScreenAtLeave()->Text();
  EXPECT_EQ(ReadWhole(launch.stderrFile), "cardolog: " + shown + " (No such file or directory)\n");
}

// An info file that is a FIFO would hold the program in open() for good, deaf
// to Ctrl+C and SIGTERM; it is refused at once instead. The program refused
// it, not the system, so the line has no reason.
TEST(RunTimeError, AnInfoFileThatIsAFifoEndsWithError5AtOnce) {
  e2e::TempDir errDir;
  e2e::Launch launch;
  launch.stderrFile = errDir.path + "/stderr";
  e2e::Session session(launch);
  const std::string info = session.dir.path + "/CARDS.INF";
  std::remove(info.c_str());
  ASSERT_EQ(mkfifo(info.c_str(), 0666), 0);
  PtyTerminal& t = *session.term;
  ASSERT_TRUE(e2e::ChooseTheSet(t)) << t.ScreenText();
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running after the set was chosen:\n" << t.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 5);
  EXPECT_FALSE(t.OnAltScreen());
  ASSERT_TRUE(t.AltScreenAtLeave().has_value());
  EXPECT_EQ(t.AltScreenAtLeave()->RowText(1).rfind("Runtime error 5 at open CARDS.INF ", 0), 0u)
      << t.AltScreenAtLeave()->Text();
  EXPECT_EQ(ReadWhole(launch.stderrFile), "cardolog: Runtime error 5 at open CARDS.INF\n");
}

// A set whose name holds terminal controls (here: set the window title, ring
// the bell, turn the text red) and has no info file. The run-time error line
// names the file, on the screen and on stderr, and neither may pass the
// controls to the terminal: the screen shows their glyphs, stderr escapes.
TEST(RunTimeError, AFileNameWithTerminalControlsNeverReachesTheTerminalRaw) {
  const std::string base = "\x1b]0;pwned\x07\x1b[31mX";
  e2e::TempDir errDir;
  e2e::Launch launch;
  launch.withSet = false;
  launch.stderrFile = errDir.path + "/stderr";
  e2e::Session session(launch);
  std::ofstream(session.dir.path + "/" + base + ".SET", std::ios::binary) << std::string(22, '\0');
  PtyTerminal& t = *session.term;
  ASSERT_TRUE(e2e::PassTheTitle(t)) << t.ScreenText();
  // ESC shows as a left arrow and the bell as a bullet; the name is cut to 17 cells.
  ASSERT_TRUE(t.WaitForText("\u25BA\u2190]0;pwned\u2022\u2190[31mX.")) << t.ScreenText();
  t.PressKey(VTERM_KEY_ENTER);
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << t.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 2);
  EXPECT_FALSE(t.OnAltScreen());
  ASSERT_TRUE(t.AltScreenAtLeave().has_value());
  EXPECT_EQ(t.AltScreenAtLeave()->RowText(1).rfind("Runtime error 2 at open \u2190]0;pwned\u2022\u2190[31mX.INF ", 0), 0u)
      << t.AltScreenAtLeave()->Text();

  const std::string err = ReadWhole(launch.stderrFile);
  EXPECT_EQ(err, "cardolog: Runtime error 2 at open \\033]0;pwned\\a\\033[31mX.INF (No such file or directory)\n");
  EXPECT_EQ(err.find('\x1b'), std::string::npos);
  EXPECT_EQ(err.find('\a'), std::string::npos);
}

}  // namespace
