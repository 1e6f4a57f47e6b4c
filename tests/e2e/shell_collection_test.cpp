// SPDX-License-Identifier: MIT
// The collection at a glance and the want lists from the shell, on the real
// binary: status of the whole directory, missing, add --dry-run and ranges,
// with --json read back by a strict reader.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/contract.h"
#include "e2e_support.h"
#include "held_elsewhere.h"
#include "json_reader.h"
#include "long_runs.h"

namespace {

using e2e::ReadFile;
using e2e::WriteFile;

// A code of -1 stands for a program that could not be run or did not exit by itself. No test here
// expects -1, so such a run fails the comparison with a real exit status.
struct Result {
  int code = -1;
  std::string out, err;
};

Result Cardolog(const std::string& dir, const std::vector<std::string>& args) {
  const std::optional<e2e::Captured> captured = e2e::RunCaptured(args, dir);
  if (!captured) return {};
  // A run ended by a signal becomes -1 too, but keeps its output, so that the failure messages can
  // still show what it wrote to stderr.
  return {captured->status.exited ? captured->status.code : -1, captured->out, captured->err};
}

// records[0] is record 0; the info file names the set and its sets to complete.
void WriteSet(const std::string& path, const std::vector<int>& records, const std::string& info) {
  std::string bytes;
  // Each count takes two bytes, low byte first: 3 becomes 03 00 and 258 becomes 02 01. The shift
  // binds tighter than the mask, so the second byte is bits 8 to 15. Record 0 comes before card 1,
  // so a set of 10 cards needs 11 records.
  for (const int c : records) bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8 & 0xFF)};
  WriteFile(path + ".SET", bytes);
  // An empty info string leaves the file out altogether instead of writing an empty one; that is
  // how a test gets a set whose info file cannot be opened.
  if (!info.empty()) WriteFile(path + ".INF", info);
}

// A directory of known sets: T (10 cards, 3 sets), a name in code page 437,
// a lower-case one, one without its info file, and files that are no sets.
void WriteCollection(const std::string& dir) {
  // A card counts for set #k when its record is at least k. Of the 10 cards here, 8 have 1 or
  // more, 5 have 2 or more and 3 have 3, which gives the 80, 50 and 30 percent expected below.
  WriteSet(dir + "/T", {0, 0, 1, 2, 3, 3, 1, 0, 2, 3, 1}, "Topps 1990\r\n3\r\n");
  // The literal is split after \x81 because a hex escape takes in every hex digit that follows,
  // and the b and e of "ber" are hex digits. The byte is ü in code page 437; the expected output
  // has it in UTF-8.
  WriteSet(dir + "/FLEER", {0, 1, 1, 1, 0}, "Fleer \x81" "ber \"86\"\r\n1\r\n");
  WriteSet(dir + "/big", {0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, "Donruss\r\n2\r\n");
  WriteSet(dir + "/BAD", {0, 1}, "");
  WriteFile(dir + "/notes.txt", "no set\n");
  // A directory whose name ends like a set's must not be listed, so the extension alone does not
  // make an entry a set.
  std::filesystem::create_directory(dir + "/DIR.SET");
}

// One unreadable set does not spoil the run: its reason stands in its own row on stdout, stderr
// stays empty and the status is 0, since other sets could be read.
TEST(ShellStatusOfTheDirectory, EverySetInTheSelectorsOrderWithTheUnreadableOnesReason) {
  e2e::TempDir dir;
  WriteCollection(dir.path);
  const Result r = Cardolog(dir.path, {"status"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The order is by byte value, so the lower-case big.SET comes after T.SET. Each row has as many
  // percentages as the set has sets to complete, and the columns are as wide as their longest
  // entry, so a longer name in the collection shifts the expected text.
  EXPECT_EQ(r.out,
            "file       name             cards  sets  complete\n"
            "BAD.SET    cannot be read: Runtime error 2 at open BAD.INF (No such file or directory)\n"
            "FLEER.SET  Fleer über \"86\"      4     1   75.0%\n"
            "T.SET      Topps 1990          10     3   80.0%   50.0%   30.0%\n"
            "big.SET    Donruss             12     2  100.0%  100.0%\n");
}

TEST(ShellStatusOfTheDirectory, JsonReadBackFieldByField) {
  e2e::TempDir dir;
  WriteCollection(dir.path);
  const Result r = Cardolog(dir.path, {"status", "--json"});
  EXPECT_EQ(r.code, 0) << r.err;
  const std::optional<json_reader::Value> doc = json_reader::Parse(r.out);
  ASSERT_TRUE(doc) << r.out;
  ASSERT_EQ(doc->kind, json_reader::Value::Kind::Array);
  ASSERT_EQ(doc->items.size(), 4u);
  // The unreadable set has an error in place of the other fields. Comparing the whole key list
  // also catches a field that is added, not just one that is lost.
  EXPECT_EQ((*doc)[0].Keys(), (std::vector<std::string>{"file", "error"}));
  EXPECT_EQ((*doc)[0]["file"].text, "BAD.SET");
  EXPECT_EQ((*doc)[0]["error"].text, "Runtime error 2 at open BAD.INF (No such file or directory)");
  struct Expected {
    std::string file, name;
    int cards, sets;
    std::vector<int> held;
  };
  // These are numbers of cards, not percentages: 8, 5 and 3 of T's 10 cards are the same figures
  // the table shows as 80, 50 and 30 percent.
  const Expected expected[] = {{"FLEER.SET", "Fleer über \"86\"", 4, 1, {3}},
                               {"T.SET", "Topps 1990", 10, 3, {8, 5, 3}},
                               {"big.SET", "Donruss", 12, 2, {12, 12}}};
  for (std::size_t i = 0; i < 3; ++i) {
    // Entry 0 is the unreadable BAD.SET, checked above, so the readable sets start at entry 1.
    const json_reader::Value& set = (*doc)[i + 1];
    SCOPED_TRACE(expected[i].file);
    EXPECT_EQ(set.Keys(), (std::vector<std::string>{"file", "name", "cards", "sets", "held", "spares"}));
    EXPECT_EQ(set["file"].text, expected[i].file);
    EXPECT_EQ(set["name"].text, expected[i].name);
    EXPECT_EQ(set["cards"].number, expected[i].cards);
    EXPECT_EQ(set["sets"].number, expected[i].sets);
    std::vector<int> held;
    for (const json_reader::Value& h : set["held"].items) held.push_back(static_cast<int>(h.number));
    EXPECT_EQ(held, expected[i].held);
  }
  // One set: the same object alone.
  const Result one = Cardolog(dir.path, {"status", "--json", "T"});
  EXPECT_EQ(one.code, 0) << one.err;
  const std::optional<json_reader::Value> object = json_reader::Parse(one.out);
  ASSERT_TRUE(object) << one.out;
  EXPECT_EQ(object->Keys(), (std::vector<std::string>{"file", "name", "cards", "sets", "held", "spares"}));
  EXPECT_EQ((*object)["held"].items.size(), 3u);
}

// A set held by a running CARDOLOG is read beside it, without its lock, by
// the status and by a dry run; a real add is refused as busy.
TEST(ShellStatusOfTheDirectory, ReadersWorkBesideTheProgramThatHoldsASet) {
  e2e::TempDir dir;
  WriteCollection(dir.path);
  const std::string before = ReadFile(dir.path + "/T.SET");
  HeldElsewhere lock(dir.path + "/T.SET");
  // The lock must really be held before anything runs; otherwise the readers below would prove
  // nothing about working beside it. It stays held until the end of the test.
  ASSERT_TRUE(lock.Held());
  const Result status = Cardolog(dir.path, {"status"});
  EXPECT_EQ(status.code, 0) << status.err;
  EXPECT_NE(status.out.find("\nT.SET      Topps 1990          10     3   80.0%"), std::string::npos) << status.out;
  // The dry run carries its own verdicts forward: card 1 has no copy and goes into set #1, and
  // when the range 1-2 names it again it goes into set #2. Card 2 already has one copy in the
  // file, so it goes straight into set #2.
  const Result dry = Cardolog(dir.path, {"add", "--dry-run", "T", "1", "1-2"});
  EXPECT_EQ(dry.code, 0) << dry.err;
  EXPECT_EQ(dry.out, "1         FILE into set #1\n1         FILE into set #2\n2         FILE into set #2\n");
  EXPECT_EQ(Cardolog(dir.path, {"missing", "T", "1"}).out, "1, 7\n");
  EXPECT_EQ(Cardolog(dir.path, {"add", "T", "1"}).code, shell::kSetBusy);
  EXPECT_EQ(ReadFile(dir.path + "/T.SET"), before);
}

// An empty directory is no failure: the table is its heading alone and the JSON an empty array,
// both valid output. Once the directory holds only a set that cannot be read, the status is that
// set's error, 2.
TEST(ShellStatusOfTheDirectory, NoSetReadableIsTheFailuresStatusAndNoSetsIsDone) {
  e2e::TempDir dir;
  Result r = Cardolog(dir.path, {"status"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "file  name  cards  sets  complete\n");
  EXPECT_EQ(Cardolog(dir.path, {"status", "--json"}).out, "[]\n");
  WriteSet(dir.path + "/BAD", {0, 1}, "");
  r = Cardolog(dir.path, {"status"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("BAD.SET  cannot be read: "), std::string::npos) << r.out;
}

// Past the 255 names the file selector shows.
TEST(ShellStatusOfTheDirectory, MoreSetsThanTheSelectorShows) {
  e2e::TempDir dir;
  // Starting at 1000 keeps the numbers four digits long, so the order of the names is also the
  // order of the numbers, and the first and last rows can be checked by name.
  for (int i = 0; i < 300; ++i) WriteSet(dir.path + "/S" + std::to_string(1000 + i), {0, 1}, "S\r\n1\r\n");
  const Result r = Cardolog(dir.path, {"status"});
  EXPECT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> lines = e2e::Lines(r.out);
  // 300 sets and the heading line.
  ASSERT_EQ(lines.size(), 301u);
  EXPECT_EQ(lines[1].substr(0, 9), "S1000.SET");
  EXPECT_EQ(lines[300].substr(0, 9), "S1299.SET");
}

TEST(ShellMissing, TheWantListAsRanges) {
  e2e::TempDir dir;
  // Set #1 lacks 1, 7; set #2 also 2, 6, 10; set #3 also 3, 8.
  WriteSet(dir.path + "/T", {0, 0, 1, 2, 3, 3, 1, 0, 2, 3, 1}, "Topps 1990\r\n3\r\n");
  WriteSet(dir.path + "/FULL", {0, 1, 1}, "Full\r\n1\r\n");
  // No set to complete: no want list, and no error either.
  WriteSet(dir.path + "/NONE", {0, 1, 0}, "None\r\n0\r\n");
  // A negative number of sets is taken like 0: nothing to complete, so nothing is printed.
  WriteSet(dir.path + "/BELOW", {0, 1, 0}, "Below\r\n-2\r\n");
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // With a set number the ranges stand alone on the line; without one, each line starts with its
  // set. A complete set still prints its line, an empty one, while a file with no set to complete
  // prints no line at all.
  const Case cases[] = {
      {{"missing", "T", "1"}, "1, 7\n"},
      {{"missing", "T", "2"}, "1-2, 6-7, 10\n"},
      {{"missing", "T"}, "set 1: 1, 7\nset 2: 1-2, 6-7, 10\nset 3: 1-3, 6-8, 10\n"},
      {{"missing", "FULL", "1"}, "\n"},
      {{"missing", "NONE"}, ""},
      {{"missing", "BELOW"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args.back());
    const Result r = Cardolog(dir.path, c.args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
  // The set number must lie between 1 and the sets to complete: T has 3, so 4 and 0 are refused,
  // and NONE has 0, so even 1 is. A second number is one operand too many.
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"missing", "T", "4"}, {"missing", "T", "0"}, {"missing", "T", "x"},
        {"missing", "T", "1", "2"}, {"missing", "NONE", "1"}}) {
    SCOPED_TRACE(wrong.size() > 2 ? wrong[2] : "operands");
    EXPECT_EQ(Cardolog(dir.path, wrong).code, shell::kUsage);
  }
}

TEST(ShellMissing, JsonReadBackFieldByField) {
  e2e::TempDir dir;
  WriteSet(dir.path + "/T", {0, 0, 1, 2, 3, 3, 1, 0, 2, 3, 1}, "Topps 1990\r\n3\r\n");
  const Result r = Cardolog(dir.path, {"missing", "--json", "T"});
  EXPECT_EQ(r.code, 0) << r.err;
  const std::optional<json_reader::Value> doc = json_reader::Parse(r.out);
  ASSERT_TRUE(doc) << r.out;
  EXPECT_EQ(doc->Keys(), (std::vector<std::string>{"file", "name", "cards", "sets", "wants"}));
  EXPECT_EQ((*doc)["file"].text, "T.SET");
  EXPECT_EQ((*doc)["name"].text, "Topps 1990");
  EXPECT_EQ((*doc)["cards"].number, 10);
  EXPECT_EQ((*doc)["sets"].number, 3);
  // A range is a pair of first and last card, both included, and a single card is a pair with
  // itself: card 7 is {7, 7}, which the text form prints as plain 7.
  const std::vector<std::vector<std::pair<int, int>>> expected = {
      {{1, 1}, {7, 7}}, {{1, 2}, {6, 7}, {10, 10}}, {{1, 3}, {6, 8}, {10, 10}}};
  ASSERT_EQ((*doc)["wants"].items.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    const json_reader::Value& want = (*doc)["wants"][k];
    EXPECT_EQ(want.Keys(), (std::vector<std::string>{"set", "missing"}));
    EXPECT_EQ(want["set"].number, static_cast<double>(k + 1));
    std::vector<std::pair<int, int>> ranges;
    for (const json_reader::Value& range : want["missing"].items)
      ranges.emplace_back(static_cast<int>(range[0].number), static_cast<int>(range[1].number));
    EXPECT_EQ(ranges, expected[k]);
  }
  // The option is also taken after the operands. Asking for one set keeps the wants an array, now
  // with one item, so a reader needs no second form.
  const Result one = Cardolog(dir.path, {"missing", "T", "2", "--json"});
  const std::optional<json_reader::Value> single = json_reader::Parse(one.out);
  ASSERT_TRUE(single) << one.out;
  ASSERT_EQ((*single)["wants"].items.size(), 1u);
  EXPECT_EQ((*single)["wants"][0]["set"].number, 2);
}

// The dry run prints what add prints for the same list, and leaves the file
// as it was, byte for byte; add on a copy gives the same lines and status.
TEST(ShellAddDryRun, TheVerdictsOfAddWithNothingFiled) {
  // The lists cover copies that are already complete, the same card named again, ranges that
  // overlap, numbers and ranges outside the set, a reversed range and the hex and signed forms.
  // With 2 sets to complete, card 1 in the last list is filed twice and then discarded, which a
  // dry run can only say if it counts its own earlier verdicts.
  const std::vector<std::vector<std::string>> lists = {
      {"5", "5", "5"},         {"1", "2", "3", "4"},  {"11", "4"},       {"2-4", "3", "3-5"},
      {"9-12", "1"},           {"8-6"},               {"$0A", "+1", "1"}, {"1-10", "1-10", "1-10"},
  };
  for (const std::vector<std::string>& list : lists) {
    std::string name;
    for (const std::string& n : list) name += n + " ";
    SCOPED_TRACE(name);
    // The two runs need a directory each, since the real add changes its file and the dry run must
    // start from the same counts.
    e2e::TempDir dry, real;
    for (const std::string& d : {dry.path, real.path})
      WriteSet(d + "/T", {0, 0, 1, 2, 3, 3, 1, 0, 2, 3, 1}, "Topps 1990\r\n2\r\n");
    const std::string before = ReadFile(dry.path + "/T.SET");
    std::vector<std::string> args = {"add", "--dry-run", "T"};
    args.insert(args.end(), list.begin(), list.end());
    const Result judged = Cardolog(dry.path, args);
    EXPECT_EQ(ReadFile(dry.path + "/T.SET"), before);
    // This removes just the --dry-run at index 1, so both runs get the same set and the same list
    // in the same order.
    args.erase(args.begin() + 1);
    const Result filed = Cardolog(real.path, args);
    EXPECT_EQ(judged.out, filed.out);
    EXPECT_EQ(judged.code, filed.code);
    // Two runs that failed alike, say with -1, would pass the comparisons above; this makes sure
    // that both really judged the list.
    EXPECT_TRUE(judged.code == shell::kDone || judged.code == shell::kRefused) << judged.code;
  }
}

TEST(ShellAddRanges, EachCardOfARangeInOrderAndAnOutsideRangeRefusedWhole) {
  e2e::TempDir dir;
  WriteSet(dir.path + "/T", {0, 0, 0, 0, 0, 0, 0}, "Six\r\n2\r\n");
  // The set has 6 cards, so 5-7 is refused for its 7 and cards 5 and 6 are not filed either. A
  // refusal does not end the run, as the final 4 still goes into set #2. The word -2-3 is read as
  // a range from -2 to 3, not as an option.
  const Result r = Cardolog(dir.path, {"add", "T", "2-4", "3-3", "5-7", "6-5", "0-3", "-2-3", "4"});
  EXPECT_EQ(r.code, shell::kRefused) << r.err;
  EXPECT_EQ(r.out,
            "2         FILE into set #1\n"
            "3         FILE into set #1\n"
            "4         FILE into set #1\n"
            "3         FILE into set #2\n"
            "5-7       refused: reaches outside this set\n"
            "6-5       refused: the first card is above the last\n"
            "0-3       refused: reaches outside this set\n"
            "-2-3      refused: reaches outside this set\n"
            "4         FILE into set #2\n");
  EXPECT_EQ(e2e::Counts(dir.path + "/T.SET"), (std::vector<int>{0, 0, 1, 2, 2, 0, 0}));
}

TEST(ShellAddRanges, FromStandardInput) {
  e2e::TempDir dir;
  WriteSet(dir.path + "/T", {0, 0, 0, 0, 0, 0, 0}, "Six\r\n2\r\n");
  // The lines end in CR LF and in plain LF, and both forms must give the same clean numbers. There
  // is no closing X line here, so the end of the input ends the list.
  WriteFile(dir.path + "/list", "1-3\r\n2-2\n5-9\n");
  const std::string line = "cd '" + dir.path + "' && '" CARDOLOG_BINARY "' add T <list >out 2>err";
  const int status = std::system(line.c_str());
  // std::system returns a wait status, not the exit code, so the code has to be taken out of it;
  // an end by a signal becomes -1.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, shell::kRefused) << ReadFile(dir.path + "/err");
  EXPECT_EQ(ReadFile(dir.path + "/out"),
            "1         FILE into set #1\n"
            "2         FILE into set #1\n"
            "3         FILE into set #1\n"
            "2         FILE into set #2\n"
            "5-9       refused: reaches outside this set\n");
  // Card 2 has two copies, one from 1-3 and one from 2-2. Cards 5 and 6 stay at 0, although they
  // are in the set, because 5-9 was refused whole.
  EXPECT_EQ(e2e::Counts(dir.path + "/T.SET"), (std::vector<int>{0, 1, 2, 1, 0, 0, 0}));
}

}  // namespace
