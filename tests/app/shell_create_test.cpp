// SPDX-License-Identifier: MIT
// `cardolog create` against the screens' "Create a New Set" for the same
// answers: the same files, byte for byte, under the same names.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/shell/commands.h"
#include "app/shell/contract.h"
#include "held_elsewhere.h"
#include "machine.h"
#include "setfiles/create_set.h"
#include "setfiles/open_set.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Every file of the current directory and its bytes.
std::map<std::string, std::string> Files() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(fs::current_path()))
    files[entry.path().filename().string()] = ReadBytes(entry.path().filename().string());
  return files;
}

struct Answers {
  const char* name;
  std::string setName, cards, fullName, sets;  // as typed, in code page 437
  std::string shellName, shellFullName;        // the same in UTF-8, as a shell passes them
};

class ShellCreateTest : public ::testing::TestWithParam<Answers> {
 protected:
  TempDir dir_;
};

TEST_P(ShellCreateTest, WritesTheFilesTheScreensWrite) {
  const Answers& a = GetParam();
  fs::create_directory("screens");
  fs::create_directory("shell");
  fs::current_path("screens");
  StartMachine();
  TypeKey(keyboard::Plain('y'));
  TypeLine(a.setName);
  TypeLine(a.cards);
  TypeLine(a.fullName);
  TypeLine(a.sets);
  TypeKey(keyboard::Plain(' '));
  CreateSet();
  const std::map<std::string, std::string> screens = Files();
  fs::current_path("../shell");
  EXPECT_EQ(RunShellCommand({"create", a.shellName, a.cards, a.sets, a.shellFullName}), 0);
  EXPECT_EQ(Files(), screens);
  EXPECT_EQ(screens.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ShellCreateTest,
    ::testing::Values(Answers{"Plain", "TOPPS", "120", "Topps 1990", "2", "TOPPS", "Topps 1990"},
                      Answers{"CodePage437Texts", "Fl\x81" "er", "7", "Fleer \x9B" "1 \xAB", "99", "Flüer",
                              "Fleer ¢1 ½"},
                      Answers{"AnEmptyFullName", "EMPTY", "1", "", "1", "EMPTY", ""},
                      Answers{"SetsWithALeadingZero", "ZERO", "4", "Zero", "05", "ZERO", "Zero"},
                      Answers{"TheLargestSet", "BIG", "32767", "Big", "3", "BIG", "Big"},
                      Answers{"HexadecimalCards", "HEX", "$10", "Hex", "1", "HEX", "Hex"},
                      Answers{"ADottedName", "1990.Topps", "5", "Topps", "1", "1990.Topps", "Topps"}),
    [](const auto& param) { return std::string(param.param.name); });

class ShellCreateRefusalTest : public ::testing::Test {
 protected:
  TempDir dir_;
};

// An existing set stays as it is unless --replace is given; then it is the new one.
TEST_F(ShellCreateRefusalTest, AnExistingSetIsReplacedOnlyWhenAsked) {
  ASSERT_EQ(RunShellCommand({"create", "T", "3", "2", "Old"}), 0);
  const std::map<std::string, std::string> old = Files();
  EXPECT_EQ(RunShellCommand({"create", "T", "5", "1", "New"}), shell::kCannotCreate);
  EXPECT_EQ(RunShellCommand({"create", "t", "5", "1", "New"}), shell::kCannotCreate);  // the same set, as the screens find it
  EXPECT_EQ(Files(), old);
  EXPECT_EQ(RunShellCommand({"create", "--replace", "T", "5", "1", "New"}), 0);
  EXPECT_EQ(ReadBytes("T.SET"), std::string(12, '\0'));
  EXPECT_EQ(ReadBytes("T.INF"), "New\r\n1\r\n");
  EXPECT_EQ(Files().size(), 2u);
}

// NAME is taken as every command takes SET: a final .SET, in any case, is
// dropped, so that the set made is the one the same word names later.
TEST_F(ShellCreateRefusalTest, ANameEndingInDotSetIsTheSetItNames) {
  ASSERT_EQ(RunShellCommand({"create", "topps.set", "3", "2", "Topps"}), 0);
  EXPECT_EQ(Files().size(), 2u);
  EXPECT_EQ(Files().count("topps.SET"), 1u);
  EXPECT_EQ(Files().count("topps.INF"), 1u);
  EXPECT_EQ(RunShellCommand({"create", "TOPPS.Set", "5", "1", "Again"}), shell::kCannotCreate);
  EXPECT_EQ(RunShellCommand({"status", "topps.set"}), 0);
  // Only the last one goes, and a name that is nothing without it is refused.
  ASSERT_EQ(RunShellCommand({"create", "a.set.SET", "3", "1", "A"}), 0);
  EXPECT_EQ(Files().count("a.set.SET"), 1u);
  EXPECT_EQ(RunShellCommand({"create", ".SET", "3", "1", "Nothing"}), shell::kUsage);
  EXPECT_EQ(Files().size(), 4u);
}

TEST_F(ShellCreateRefusalTest, ASetOpenInAnotherCardologIsNotReplaced) {
  ASSERT_EQ(RunShellCommand({"create", "T", "3", "2", "Old"}), 0);
  const std::map<std::string, std::string> old = Files();
  HeldElsewhere other("T.SET");
  ASSERT_TRUE(other.Held());
  EXPECT_EQ(RunShellCommand({"create", "--replace", "T", "5", "1", "New"}), shell::kSetBusy);
  EXPECT_EQ(Files(), old);
}

// What the form would ask for again, or cut short, creates nothing.
TEST_F(ShellCreateRefusalTest, AnswersTheFormWouldNotTakeCreateNothing) {
  const std::vector<std::vector<std::string>> refused = {
      {"create", "", "5", "1", "Empty name"},
      {"create", "a/b", "5", "1", "A slash"},
      {"create", std::string(65, 'N'), "5", "1", "Too long a name"},
      {"create", "\xE2\x82\xAC", "5", "1", "No such key"},
      {"create", "T", "32768", "1", "Too many cards"},
      {"create", "T", "-32769", "1", "Too few cards"},
      {"create", "T", "12x", "1", "Not a number"},
      {"create", "T", "abc", "1", "Letters"},
      {"create", "T", "0", "1", "No cards"},
      {"create", "T", "-5", "1", "Fewer than none"},
      {"create", "T", "5", "1000", "Too long a number of sets"},
      {"create", "T", "5", "100", "Read back as 10 sets"},
      {"create", "T", "5", "999", "Read back as 99 sets"},
      {"create", "T", "5", "007", "Read back as no sets"},
      {"create", "T", "5", "0", "No sets"},
      {"create", "T", "5", "-5", "Fewer sets than none"},
      {"create", "T", "5", "one", "Not a number of sets"},
      {"create", "T", "5", "1", "A line\nbreak"},
      {"create", "T", "5", "1", std::string(256, 'F')},
      {"create", "T", "5", "1"},
      {"create", "--force", "T", "5", "1", "Unknown option"},
  };
  for (const std::vector<std::string>& args : refused) {
    SCOPED_TRACE(args.size() > 4 ? args[1] + " " + args[2] + " " + args[3] + " " + args[4] : "three operands");
    EXPECT_EQ(RunShellCommand(args), shell::kUsage);
    EXPECT_TRUE(Files().empty());
  }
}

}  // namespace
