// SPDX-License-Identifier: MIT
// import on the real binary: the export read back byte for byte, lists of
// counts in the forms spreadsheets write, refusals that leave the set as it
// was, and a kill at every file operation that leaves the old set or the
// new one whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/contract.h"
#include "e2e_support.h"
#include "held_elsewhere.h"
#include "json_reader.h"
#include "long_runs.h"

namespace {

using e2e::ReadFile;
using e2e::RunShellLine;
using Shell = e2e::ShellRun;
using e2e::WriteFile;

constexpr const char* kStrace = "/usr/bin/strace";

std::string Records(const std::vector<int>& counts) {
  std::string bytes;
  for (const int c : counts) bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8 & 0xFF)};
  return bytes;
}

// T: 12 cards for 3 sets, every count from 0 to the sets, record 0 first.
const std::vector<int> kCounts = {0, 0, 1, 2, 3, 3, 1, 0, 2, 3, 1, 0, 2};
void WriteT(const std::string& dir, const std::vector<int>& counts = kCounts) {
  WriteFile(dir + "/T.SET", Records(counts));
  WriteFile(dir + "/T.INF", "Topps 1990\r\n3\r\n");
}

// The names in dir other than the test's own files (.stdin and the like).
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name != ".stdin" && name != ".stdout" && name != ".stderr") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ShellImport, TheExportReadBackLeavesTheSetByteForByte) {
  struct Case {
    const char* name;
    std::vector<int> counts;
  };
  // Above the sets and below 0 the marks cannot show a count: it is kept.
  const Case cases[] = {{"CountsUpToTheSets", kCounts}, {"CountsTheMarksCannotShow", {0, 5, -1, 3, 0, 32767, -32768, 1, 2, 0, 4, 3, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    WriteT(dir.path, c.counts);
    const std::string before = ReadFile(dir.path + "/T.SET");
    const Shell s = RunShellLine(dir.path, "$C export T | $C import T /dev/stdin");
    EXPECT_EQ(s.code, 0) << s.err;
    EXPECT_EQ(s.out, "0 cards changed\n");
    EXPECT_EQ(ReadFile(dir.path + "/T.SET"), before);
    EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"T.INF", "T.SET"}));
  }
}

// The trade box is another box: its discards stay as they were.
TEST(ShellImport, AnEditedExportAndCountLinesSetTheCountsTheyName) {
  e2e::TempDir dir;
  WriteT(dir.path);
  const std::string discards = Records({0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1});
  WriteFile(dir.path + "/T.SPR", discards);
  ASSERT_EQ(RunShellLine(dir.path, "$C export T > list.txt").code, 0);
  // Card 1 marked in two sets, card 4's marks taken away.
  std::string list = ReadFile(dir.path + "/list.txt");
  list.replace(list.find("\r\n1        "), 20, "\r\n1        X  X     ");
  list.replace(list.find("\r\n4        "), 20, "\r\n4                 ");
  WriteFile(dir.path + "/list.txt", list);
  const Shell edited = RunShellLine(dir.path, "$C import T list.txt");
  EXPECT_EQ(edited.code, 0) << edited.err;
  EXPECT_EQ(edited.out, "2 cards changed:\n  1: 0 -> 2\n  4: 3 -> 0\n");
  std::vector<int> expected = kCounts;
  expected[1] = 2;
  expected[4] = 0;
  EXPECT_EQ(e2e::Counts(dir.path + "/T.SET"), expected);

  // A spreadsheet's list: a header, every separator; the cards not named keep theirs.
  WriteFile(dir.path + "/sheet.csv", "Card;Count\r\n2;3\r\n\r\n3,0\r\n5 x 2\r\n6 -1\r\n");
  const Shell sheet = RunShellLine(dir.path, "$C import T sheet.csv");
  EXPECT_EQ(sheet.code, 0) << sheet.err;
  EXPECT_EQ(sheet.out, "4 cards changed:\n  2: 1 -> 3\n  3: 2 -> 0\n  5: 3 -> 2\n  6: 1 -> -1\n");
  expected[2] = 3;
  expected[3] = 0;
  expected[5] = 2;
  expected[6] = -1;
  EXPECT_EQ(e2e::Counts(dir.path + "/T.SET"), expected);
  EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"T.INF", "T.SET", "T.SPR", "list.txt", "sheet.csv"}));
  EXPECT_EQ(ReadFile(dir.path + "/T.SPR"), discards);
}

TEST(ShellImport, ARefusedFileNamesEveryBadLineAndChangesNothing) {
  e2e::TempDir dir;
  WriteT(dir.path);
  const std::string before = ReadFile(dir.path + "/T.SET");
  WriteFile(dir.path + "/bad.txt", "card count\n1 2\n13 1\n2 40000\n1 3\n7 seven\n8 1\n");
  const Shell s = RunShellLine(dir.path, "$C import T bad.txt");
  EXPECT_EQ(s.code, shell::kRefused);
  EXPECT_EQ(s.out, "");
  EXPECT_EQ(s.err,
            "cardolog: bad.txt:3: card 13 is not a card of this set (1 to 12)\n"
            "cardolog: bad.txt:4: count 40000 is outside -32768 to 32767\n"
            "cardolog: bad.txt:5: card 1 is given twice (first on line 2)\n"
            "cardolog: bad.txt:6: not CARD COUNT: 'seven' is not a count\n"
            "cardolog: nothing imported: 4 lines refused\n");
  EXPECT_EQ(ReadFile(dir.path + "/T.SET"), before);
  EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"T.INF", "T.SET", "bad.txt"}));

  const Shell missing = RunShellLine(dir.path, "$C import T nothere.txt");
  EXPECT_EQ(missing.code, shell::kNoInput);
  EXPECT_EQ(missing.err, "cardolog: cannot read nothere.txt (No such file or directory)\n");
  for (const char* line : {"$C import T", "$C import T a b", "$C import --force T bad.txt"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(RunShellLine(dir.path, line).code, shell::kUsage);
  }
  EXPECT_EQ(ReadFile(dir.path + "/T.SET"), before);
}

TEST(ShellImport, ADryRunSaysWhatWouldChangeBesideTheHolderAndARealOneIsRefusedAsBusy) {
  e2e::TempDir dir;
  WriteT(dir.path);
  const std::string before = ReadFile(dir.path + "/T.SET");
  std::string list;
  for (int card = 1; card <= 12; ++card) list += std::to_string(card) + " 9\n";
  WriteFile(dir.path + "/all.txt", list);
  HeldElsewhere lock(dir.path + "/T.SET");
  ASSERT_TRUE(lock.Held());
  const Shell dry = RunShellLine(dir.path, "$C import --dry-run T all.txt");
  EXPECT_EQ(dry.code, 0) << dry.err;
  EXPECT_EQ(dry.out,
            "12 cards would change:\n  1: 0 -> 9\n  2: 1 -> 9\n  3: 2 -> 9\n  4: 3 -> 9\n  5: 3 -> 9\n"
            "  6: 1 -> 9\n  7: 0 -> 9\n  8: 2 -> 9\n  9: 3 -> 9\n  10: 1 -> 9\n  ... and 2 more\n");
  const Shell busy = RunShellLine(dir.path, "$C import T all.txt");
  EXPECT_EQ(busy.code, shell::kSetBusy);
  EXPECT_EQ(ReadFile(dir.path + "/T.SET"), before);
}

TEST(ShellImport, JsonReadBackFieldByField) {
  e2e::TempDir dir;
  WriteT(dir.path);
  WriteFile(dir.path + "/two.txt", "12 0\n1 1\n2 1\n");
  for (const bool dryRun : {true, false}) {
    SCOPED_TRACE(dryRun ? "dry run" : "import");
    const Shell s = RunShellLine(dir.path, dryRun ? "$C import --json --dry-run T two.txt" : "$C import T two.txt --json");
    EXPECT_EQ(s.code, 0) << s.err;
    const std::optional<json_reader::Value> doc = json_reader::Parse(s.out);
    ASSERT_TRUE(doc) << s.out;
    EXPECT_EQ(doc->Keys(), (std::vector<std::string>{"file", "name", "cards", "sets", "dryRun", "changed", "changes"}));
    EXPECT_EQ((*doc)["file"].text, "T.SET");
    EXPECT_EQ((*doc)["name"].text, "Topps 1990");
    EXPECT_EQ((*doc)["cards"].number, 12);
    EXPECT_EQ((*doc)["sets"].number, 3);
    EXPECT_EQ((*doc)["dryRun"].kind, json_reader::Value::Kind::Bool);
    EXPECT_EQ((*doc)["dryRun"].boolean, dryRun);
    EXPECT_EQ((*doc)["changed"].number, 2);
    const json_reader::Value& changes = (*doc)["changes"];
    ASSERT_EQ(changes.items.size(), 2u);
    const int expected[2][3] = {{1, 0, 1}, {12, 2, 0}};
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(changes[i].Keys(), (std::vector<std::string>{"card", "from", "to"}));
      EXPECT_EQ(changes[i]["card"].number, expected[i][0]);
      EXPECT_EQ(changes[i]["from"].number, expected[i][1]);
      EXPECT_EQ(changes[i]["to"].number, expected[i][2]);
    }
  }
}

// The syscall names of a trace written by strace -o, with how often each came.
std::map<std::string, int> CallsIn(const std::string& trace) {
  std::map<std::string, int> calls;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t paren = line.find('(');
    if (paren == std::string::npos || line.starts_with("+++") || line.starts_with("---")) continue;
    ++calls[line.substr(0, paren)];
  }
  return calls;
}

// Killed before each of its file and descriptor calls in turn (strace stops
// it at the call's entry and sends SIGKILL), import leaves the set file as
// it was or as the import makes it, never a mixture and never none.
TEST(ShellImport, KilledAtEveryFileOperationTheOldSetOrTheNewOneIsWhole) {
  if (access(kStrace, X_OK) != 0) GTEST_SKIP() << kStrace << " is not installed";
  std::vector<int> target = kCounts;
  for (std::size_t card = 1; card < target.size(); ++card) target[card] = 3 - target[card];
  std::string list;
  for (std::size_t card = 1; card < target.size(); ++card)
    list += std::to_string(card) + "," + std::to_string(target[card]) + "\n";
  const std::string oldSet = Records(kCounts), newSet = Records(target);
  // A sanitizer build's leak check cannot run under ptrace: it is left out here.
  const std::string run = "LSAN_OPTIONS=detect_leaks=0 " + std::string(kStrace) + " -qq ";
  const std::string import = " $C import T list.txt >/dev/null 2>&1";

  e2e::TempDir traced;
  WriteT(traced.path);
  WriteFile(traced.path + "/list.txt", list);
  ASSERT_EQ(RunShellLine(traced.path, run + "-o trace -e trace=%file,%desc" + import).code, 0);
  ASSERT_EQ(ReadFile(traced.path + "/T.SET"), newSet);
  const std::map<std::string, int> calls = CallsIn(ReadFile(traced.path + "/trace"));
  ASSERT_GT(calls.count("rename") + calls.count("renameat") + calls.count("renameat2"), 0u);

  int olds = 0, news = 0;
  for (const auto& [call, times] : calls) {
    for (int n = 1; n <= times; ++n) {
      SCOPED_TRACE(call + " #" + std::to_string(n));
      e2e::TempDir dir;
      WriteT(dir.path);
      WriteFile(dir.path + "/list.txt", list);
      RunShellLine(dir.path, run + "-o /dev/null -e inject=" + call + ":signal=KILL:when=" + std::to_string(n) + import);
      const std::string now = ReadFile(dir.path + "/T.SET");
      ASSERT_TRUE(now == oldSet || now == newSet) << "a set file of " << now.size() << " bytes";
      olds += now == oldSet;
      news += now == newSet;
      // What a kill leaves behind is hidden from the file selector.
      std::vector<std::string> shown;
      for (const std::string& name : Names(dir.path))
        if (name[0] != '.') shown.push_back(name);
      EXPECT_EQ(shown, (std::vector<std::string>{"T.INF", "T.SET", "list.txt"}));
      EXPECT_EQ(ReadFile(dir.path + "/T.INF"), "Topps 1990\r\n3\r\n");
    }
  }
  // Both ends were reached: a kill before the rename, and after it.
  EXPECT_GT(olds, 0);
  EXPECT_GT(news, 0);
}

}  // namespace
