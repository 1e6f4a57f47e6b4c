// SPDX-License-Identifier: MIT
// The run-time error line on the screen: the place of the failure holds a
// file name, whose bytes are shown and never act as console controls.
#include "platform/program.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "machine.h"
#include "platform/pc/console.h"

namespace {

struct LineCase {
  const char* name;
  std::string place;
  std::string shown;  // the screen's first row from column 1
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class RunErrorLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(RunErrorLine, ShowsThePlaceAsGlyphsAndEndsTheLine) {
  const LineCase& c = GetParam();
  StartMachine();
  try {
    program::RunError(2, c.place);
    FAIL() << "RunError returned";
  } catch (const program::ProgramEnd& end) {
    EXPECT_EQ(end.code, 2);
    EXPECT_EQ(end.message, "Runtime error 2 at " + c.place) << "the message keeps the name's bytes";
  }
  const std::string expected = "Runtime error 2 at " + c.shown;
  EXPECT_EQ(RowBytes(1, 1, static_cast<int>(expected.size()) + 1), expected + " ");
  EXPECT_EQ(RowBytes(2, 1, 10), std::string(10, ' '));
  EXPECT_EQ(screenless::Bells(), 0);
  EXPECT_EQ(console::WhereX(), 1);
  EXPECT_EQ(console::WhereY(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Program, RunErrorLine,
    ::testing::Values(LineCase{"Plain", "open CARDS.INF", "open CARDS.INF"},
                      LineCase{"ControlBytes", "open a\ab\bc\rd\ne.INF", "open a\ab\bc\rd\ne.INF"},
                      LineCase{"EscapeSequence", "open \x1b]0;pwned\x07\x1b[31mX.INF", "open \x1b]0;pwned\x07\x1b[31mX.INF"},
                      LineCase{"Utf8Name", "open \xC3\x9Cmlaut.INF", "open \x9Amlaut.INF"},
                      LineCase{"CodePage437Name", "open \x82t\x82.INF", "open \x82t\x82.INF"}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

// The exit status is the DOS code, except that 1 is the file selector left
// without a set: run-time error 1 exits as an internal error, its line unchanged.
TEST(RunErrorStatus, IsTheDosCodeAndOneIsNeverIt) {
  struct Case {
    int dosCode, status;
  };
  for (const Case c : {Case{1, 70}, Case{2, 2}, Case{5, 5}, Case{101, 101}, Case{162, 162}}) {
    SCOPED_TRACE(c.dosCode);
    StartMachine();
    try {
      program::RunError(c.dosCode, "open X.SET", "Invalid argument");
      FAIL() << "RunError returned";
    } catch (const program::ProgramEnd& end) {
      EXPECT_EQ(end.code, c.status);
      EXPECT_EQ(end.message, "Runtime error " + std::to_string(c.dosCode) + " at open X.SET");
    }
  }
}

}  // namespace
