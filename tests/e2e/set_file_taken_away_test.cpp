// SPDX-License-Identifier: MIT
// Another program takes the set file's name away while Add Cards runs (a
// sync tool renames a new file over it, or removes it): the next card is
// filed nowhere, the run ends with the run-time error that says why, and no
// "FILE" is shown for a card that is in no file the user sees.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "e2e_support.h"
#include "long_runs.h"

namespace {

using e2e::ReadFile;
using e2e::WriteFile;

struct TakenCase {
  const char* name;
  std::function<void(const std::string& dir)> takeAway;
  bool newFile;  // a file of the name is there afterwards, to be left untouched
};

class SetFileTakenAway : public ::testing::TestWithParam<TakenCase> {};

TEST_P(SetFileTakenAway, TheNextCardEndsTheRunWithRuntimeError2AndIsNotShownAsFiled) {
  const TakenCase& c = GetParam();
  e2e::TempDir logs;
  e2e::Launch launch;
  launch.stderrFile = logs.path + "/stderr";
  e2e::Session session(launch);
  ptyterm::PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("Number -->")) << t.ScreenText();
  t.TypeText("3");
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("FILE:  Set #1")) << t.ScreenText();

  c.takeAway(session.dir.path);
  const std::string replacement = c.newFile ? ReadFile(session.dir.path + "/CARDS.SET") : "";
  t.TypeText("4");
  t.PressKey(VTERM_KEY_ENTER);
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << t.ScreenText();
  EXPECT_EQ(status->code, 2);
  ASSERT_TRUE(t.AltScreenAtLeave().has_value());
  const ptyterm::ScreenShot& last = *t.AltScreenAtLeave();
  EXPECT_NE(last.FindRow("Runtime error 2 at CARDS.SET"), 0) << last.Text();
  int filed = 0;
  for (int row = 1; row <= last.rows; ++row) filed += last.RowText(row).find("FILE:") != std::string::npos;
  EXPECT_EQ(filed, 1) << "only card 3 was filed:\n" << last.Text();
  EXPECT_EQ(ReadFile(logs.path + "/stderr"),
            "cardolog: Runtime error 2 at CARDS.SET (the set file was removed or replaced by another program)\n");
  if (c.newFile) {
    EXPECT_EQ(ReadFile(session.dir.path + "/CARDS.SET"), replacement) << "the new file was written to";
  }
}

INSTANTIATE_TEST_SUITE_P(
    AddCards, SetFileTakenAway,
    ::testing::Values(TakenCase{"Replaced",
                                [](const std::string& dir) {
                                  WriteFile(dir + "/restored.tmp", std::string(22, '\x01'));
                                  ASSERT_EQ(std::rename((dir + "/restored.tmp").c_str(), (dir + "/CARDS.SET").c_str()),
                                            0);
                                },
                                true},
                      TakenCase{"Removed",
                                [](const std::string& dir) { ASSERT_EQ(unlink((dir + "/CARDS.SET").c_str()), 0); },
                                false}),
    [](const ::testing::TestParamInfo<TakenCase>& param) { return std::string(param.param.name); });

}  // namespace
