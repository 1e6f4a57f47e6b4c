// SPDX-License-Identifier: MIT
// One CARDOLOG per set: two runs of the real binary on one set in one
// directory, each in a pseudo-terminal of its own.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using ptyterm::PtyTerminal;

void Line(PtyTerminal& t, const std::string& text) {
  t.TypeText(text);
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForInputTaken());
}

// A second run in the first one's directory, past the title, taking CARDS.SET.
std::unique_ptr<e2e::Session> StartBeside(const e2e::Session& first) {
  e2e::Launch launch;
  launch.workdir = first.dir.path;
  auto second = std::make_unique<e2e::Session>(launch);
  EXPECT_TRUE(e2e::ChooseTheSet(*second->term)) << second->term->ScreenText();
  return second;
}

// The refusal at start-up, its key, and the main menu with no set open:
// Add Cards says so.
void ExpectRefusedWithNoSetOpen(PtyTerminal& t) {
  ASSERT_TRUE(t.WaitForText("Press a key.")) << t.ScreenText();
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  const int row = t.FindRow("This set is open in another CARDOLOG.");
  ASSERT_NE(row, 0) << t.ScreenText();
  EXPECT_NE(t.RowText(row + 1).find("Close it there first."), std::string::npos) << t.ScreenText();
  EXPECT_EQ(t.FindRow("Quit CARDOLOG"), 0) << "the main menu waits for the key";
  t.TypeChar(' ');
  ASSERT_TRUE(t.WaitForText("Quit CARDOLOG")) << t.ScreenText();
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  t.PressKey(VTERM_KEY_ENTER);  // Add Cards
  ASSERT_TRUE(t.WaitForText("No set is open.")) << t.ScreenText();
  EXPECT_EQ(t.FindRow("Number -->"), 0);
}

// The card is filed by t, which is in the main menu with its bar on Add Cards.
void FileOneCard(PtyTerminal& t, const std::string& card) {
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("Number -->")) << t.ScreenText();
  Line(t, card);
  ASSERT_TRUE(t.WaitForText("FILE:  Set #1")) << t.ScreenText();
  Line(t, "X");
  ASSERT_TRUE(t.WaitUntil([&] { return t.FindRow("Number -->") == 0; })) << t.ScreenText();
}

TEST(OneWriterPerSet, ASecondCardologOnTheSetIsRefusedAndHasNoSetOpen) {
  e2e::Session first;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(*first.term, &why)) << why;
  const auto second = StartBeside(first);
  ExpectRefusedWithNoSetOpen(*second->term);
  FileOneCard(*first.term, "4");
  const std::vector<int> counts = e2e::Counts(first.dir.path + "/CARDS.SET");
  ASSERT_EQ(counts.size(), 11u);
  EXPECT_EQ(counts[4], 1);
}

// The kernel gives the lock back when its holder dies, even by SIGKILL,
// which leaves the program no moment to do anything.
TEST(OneWriterPerSet, AKilledCardologLeavesTheSetFreeForTheNext) {
  e2e::Session first;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(*first.term, &why)) << why;
  first.term->SendSignal(SIGKILL);
  const auto status = first.term->WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->signal, SIGKILL);

  e2e::Launch launch;
  launch.workdir = first.dir.path;
  e2e::Session next(launch);
  ASSERT_TRUE(e2e::WaitForMainScreen(*next.term, &why)) << why;
  EXPECT_EQ(next.term->FindRow("This set is open in another CARDOLOG."), 0);
  FileOneCard(*next.term, "7");
  EXPECT_EQ(e2e::Counts(first.dir.path + "/CARDS.SET")[7], 1);
}

// The size change renames its new file over the set file; the new file was
// locked before, so a CARDOLOG started afterwards is refused as before, and
// the first one goes on filing into the new file.
TEST(OneWriterPerSet, TheSetStaysLockedThroughASizeChange) {
  e2e::Session first;
  PtyTerminal& t = *first.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  for (int i = 0; i < 6; ++i) t.PressKey(VTERM_KEY_DOWN);
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("[ UTILITY MENU ]")) << t.ScreenText();
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("New number of cards in set :")) << t.ScreenText();
  Line(t, "5");
  ASSERT_TRUE(t.WaitForText("Conversion complete.")) << t.ScreenText();
  EXPECT_EQ(e2e::Counts(first.dir.path + "/CARDS.SET").size(), 6u) << "the new file is in place";

  const auto second = StartBeside(first);
  ExpectRefusedWithNoSetOpen(*second->term);

  t.TypeChar(' ');
  ASSERT_TRUE(t.WaitForText("[ UTILITY MENU ]")) << t.ScreenText();
  t.PressKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.WaitUntil([&] { return t.FindRow("[ UTILITY MENU ]") == 0; })) << t.ScreenText();
  for (int i = 0; i < 6; ++i) t.PressKey(VTERM_KEY_UP);
  ASSERT_TRUE(t.WaitUntilIdle()) << t.ScreenText();
  FileOneCard(t, "3");
  const std::vector<int> counts = e2e::Counts(first.dir.path + "/CARDS.SET");
  ASSERT_EQ(counts.size(), 6u);
  EXPECT_EQ(counts[3], 1);
}

}  // namespace
