// SPDX-License-Identifier: MIT
// Want lists from the shell on the real binary: missing over the whole
// directory, and match with want lists pasted in the forms collectors post,
// against a set's spares and, with --have, another's spares against its sets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/shell/contract.h"
#include "e2e_support.h"
#include "json_reader.h"
#include "long_runs.h"

namespace {

using e2e::ReadFile;
using e2e::RunShellLine;
using Shell = e2e::ShellRun;
using e2e::WriteFile;

// Runs the shell's missing and match commands on sets written byte by byte into a fresh temporary
// directory, and compares exit status, stdout and stderr with exact expected text. The writers
// turn lists of counts into set and spares files, and the T they build is the fixture behind
// nearly every expectation, so changing one of its counts shifts results in several tests. Missing
// is checked over a directory of readable and unreadable sets, match in both directions: wanted
// numbers against T's spares, and offered numbers against the gaps in T's sets. JSON output is
// parsed again and compared key by key.
std::string Records(const std::vector<int>& counts) {
  std::string bytes;
  // Each count becomes two bytes, low byte first, so 258 is stored as 02 01. The entry at index n
  // belongs to card n, which is why the lists begin with an entry for index 0 that is no card.
  for (const int c : counts) bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8 & 0xFF)};
  return bytes;
}

// T: 12 cards for 2 sets with discards beside it. Its spares (discards and
// copies beyond the sets) are 1, 3, 6 x2, 7 x2, 12; set 1 lacks 5 and 9,
// set 2 lacks 4, 5, 9 and 10.
void WriteT(const std::string& dir) {
  // Set k lacks a card when its count is below k: card 4 with count 1 is missing from set 2 only,
  // card 5 with count 0 from both. A count above 2 leaves spares, so card 7 with count 4 has two.
  WriteFile(dir + "/T.SET", Records({0, 2, 2, 3, 1, 0, 2, 4, 2, 0, 1, 2, 2}));
  // Discards add to the copies beyond the sets. Card 6 has count 2, which the sets use up, so both
  // its spares come from here.
  WriteFile(dir + "/T.SPR", Records({0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1}));
  WriteFile(dir + "/T.INF", "Topps 1990\r\n2\r\n");
}

// T, and F: 5 cards for one set, named in code page 437, and a set that
// cannot be read.
void WriteCollection(const std::string& dir) {
  WriteT(dir);
  WriteFile(dir + "/F.SET", Records({0, 1, 0, 1, 0, 1}));
  // The literal is split after \x81 because a hex escape takes in every hex digit that follows,
  // and the b and e of "ber" are hex digits.
  WriteFile(dir + "/F.INF", "Fleer \x81" "ber 86\r\n1\r\n");
  // No BAD.INF is written, and that absence is what makes this set unreadable.
  WriteFile(dir + "/BAD.SET", Records({0, 1}));
}

TEST(ShellMissingOfTheDirectory, ABlockPerSetInTheSelectorsOrder) {
  e2e::TempDir dir;
  WriteCollection(dir.path);
  const Shell s = RunShellLine(dir.path, "$C missing");
  // The unreadable BAD.SET gets its own block in the output but does not spoil the status while
  // other sets can be read.
  EXPECT_EQ(s.code, 0) << s.err;
  EXPECT_EQ(s.out,
            "BAD.SET  cannot be read: Runtime error 2 at open BAD.INF (No such file or directory)\n"
            "\n"
            "F.SET  Fleer über 86\n"
            "set 1: 2, 4\n"
            "\n"
            "T.SET  Topps 1990\n"
            "set 1: 5, 9\n"
            "set 2: 4-5, 9-10\n");
  // With nothing readable the first set's error is the status.
  e2e::TempDir broken;
  WriteFile(broken.path + "/BAD.SET", Records({0, 1}));
  EXPECT_EQ(RunShellLine(broken.path, "$C missing").code, 2);
  // A directory without sets is no error: the result is an empty array and status 0.
  e2e::TempDir empty;
  const Shell none = RunShellLine(empty.path, "$C missing --json");
  EXPECT_EQ(none.code, 0);
  EXPECT_EQ(none.out, "[]\n");
}

TEST(ShellMissingOfTheDirectory, JsonArrayReadBackFieldByField) {
  e2e::TempDir dir;
  WriteCollection(dir.path);
  const Shell s = RunShellLine(dir.path, "$C missing --json");
  EXPECT_EQ(s.code, 0) << s.err;
  const std::optional<json_reader::Value> doc = json_reader::Parse(s.out);
  // ASSERT, not EXPECT, because the lines below dereference the optional.
  ASSERT_TRUE(doc) << s.out;
  ASSERT_EQ(doc->items.size(), 3u);
  EXPECT_EQ((*doc)[0].Keys(), (std::vector<std::string>{"file", "error"}));
  EXPECT_EQ((*doc)[0]["file"].text, "BAD.SET");
  struct Expected {
    std::string file, name;
    int cards, sets;
    std::vector<std::vector<std::vector<int>>> wants;  // per set, [first, last] pairs
  };
  // Ranges keep both ends even for a single card, so a lone 2 is {2, 2}, where the text form
  // prints just 2.
  const Expected expected[] = {{"F.SET", "Fleer über 86", 5, 1, {{{2, 2}, {4, 4}}}},
                               {"T.SET", "Topps 1990", 12, 2, {{{5, 5}, {9, 9}}, {{4, 5}, {9, 10}}}}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].file);
    // Element 0 is the error entry for BAD.SET, so the readable sets start at 1.
    const json_reader::Value& set = (*doc)[i + 1];
    EXPECT_EQ(set.Keys(), (std::vector<std::string>{"file", "name", "cards", "sets", "wants"}));
    EXPECT_EQ(set["file"].text, expected[i].file);
    EXPECT_EQ(set["name"].text, expected[i].name);
    EXPECT_EQ(set["cards"].number, expected[i].cards);
    EXPECT_EQ(set["sets"].number, expected[i].sets);
    ASSERT_EQ(set["wants"].items.size(), expected[i].wants.size());
    for (std::size_t k = 0; k < expected[i].wants.size(); ++k) {
      EXPECT_EQ(set["wants"][k]["set"].number, static_cast<double>(k + 1));
      std::vector<std::vector<int>> ranges;
      for (const json_reader::Value& r : set["wants"][k]["missing"].items)
        ranges.push_back({static_cast<int>(r[0].number), static_cast<int>(r[1].number)});
      EXPECT_EQ(ranges, expected[i].wants[k]);
    }
  }
}

// One row of a match test: the list given, then the exact stdout, status and stderr expected. The
// list reaches the program on standard input in one test and as have.txt in the other.
struct PasteCase {
  const char* name;
  std::string pasted;
  std::string out;
  int code;
  std::string err;
};

TEST(ShellMatch, PastedWantListsMeetTheSpares) {
  // A card is printed with the smaller of copies wanted and copies spare: 6 asked for once gives
  // one copy, asked for by two sets gives "6 x2". Single copies of neighbouring cards join as
  // "6-7", while "6 x2, 7 x2" stay apart. A refused number changes the status, yet the rest of the
  // list is still matched, as 1, 3, 6 and 12 are in ForumPost.
  const PasteCase cases[] = {
      {"ForumPost", "need 1-6, 8-20 thanks!\n", "1, 3, 6, 12\n", shell::kRefused,
       "cardolog: standard input:1: 13-20 are not in this set (1 to 12), skipped\n"},
      {"HashSigns", "#1, #3, #6, #7", "1, 3, 6-7\n", 0, ""},
      {"MissingOfTwoSetsWantsTwice", "set 1: 6-7\nset 2: 6-7, 12\n", "6 x2, 7 x2, 12\n", 0, ""},
      {"MissingOfTheirDirectory",
       "F.SET  Fleer 1986\nset 1: 3\n\nT.SET  Topps 12\nset 1: 1\nset 2: \n", "1, 3\n", 0, ""},
      {"OddSeparators", "1;3\t6,,7\r\n", "1, 3, 6-7\n", 0, ""},
      {"TrailingText", "3 Griffey rookie 12\n7 (thanks)\n", "3, 7\n", 0, ""},
      {"DashesOfAWordProcessor", "5\xE2\x80\x93" "7", "6-7\n", 0, ""},
      {"NoneMet", "2, 4-5\n", "\n", 0, ""},
      {"AWordThatIsNoNumber", "1, 3a,\n12", "1, 12\n", shell::kRefused,
       "cardolog: standard input:1: '3a': not a number, skipped\n"},
      {"NumbersOutsideTheSet", "0, 13\n-2, 1\n", "1\n", shell::kRefused,
       "cardolog: standard input:1: 0 is not in this set (1 to 12), skipped\n"
       "cardolog: standard input:1: 13 is not in this set (1 to 12), skipped\n"
       "cardolog: standard input:2: -2 is not in this set (1 to 12), skipped\n"},
  };
  e2e::TempDir dir;
  WriteT(dir.path);
  // All rows share one T, so they also depend on match leaving the spares as they were: card 1 has
  // a single spare and is met in several rows.
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Shell s = RunShellLine(dir.path, "$C match T", c.pasted);
    EXPECT_EQ(s.code, c.code) << s.err;
    EXPECT_EQ(s.out, c.out);
    EXPECT_EQ(s.err, c.err);
  }
  // From a file, the file named in what is said of it.
  WriteFile(dir.path + "/wants.txt", "1\n99\n");
  const Shell file = RunShellLine(dir.path, "$C match T wants.txt");
  EXPECT_EQ(file.out, "1\n");
  EXPECT_EQ(file.err, "cardolog: wants.txt:2: 99 is not in this set (1 to 12), skipped\n");
  // missing's own output, read back: its file line ("T.SET  Topps 1990") is
  // no want, and T's sets lack none of T's spares.
  const Shell own = RunShellLine(dir.path, "$C missing | $C match T");
  EXPECT_EQ(own.code, 0) << own.err;
  EXPECT_EQ(own.out, "\n");
  EXPECT_EQ(own.err, "");
}

TEST(ShellMatch, TheirSparesFillTheSetsThatLackThem) {
  // Offered copies go to the lowest set lacking the card first. In the first row one 9 fills set 1
  // and leaves set 2 without it, 5 x2 fills both, 4 and 10 are lacking in set 2 only, and 8 is
  // lacking nowhere. Copies beyond the gaps are ignored, as with 5 x9. When nothing is filled the
  // output is wholly empty, whereas the spares direction prints a blank line.
  const PasteCase cases[] = {
      {"AsSparesPrintsThem", "4, 5 x2, 8-10\n", "set 1: 5, 9\nset 2: 4-5, 10\n", 0, ""},
      {"MoreCopiesThanSetsLackingIt", "5 x9, 4 x2", "set 1: 5\nset 2: 4-5\n", 0, ""},
      {"NothingLacked", "1-3, 6\n", "", 0, ""},
      {"OutsideTheSet", "9, 13\n", "set 1: 9\n", shell::kRefused,
       "cardolog: have.txt:1: 13 is not in this set (1 to 12), skipped\n"},
  };
  e2e::TempDir dir;
  WriteT(dir.path);
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir.path + "/have.txt", c.pasted);
    const Shell s = RunShellLine(dir.path, "$C match T --have have.txt");
    EXPECT_EQ(s.code, c.code) << s.err;
    EXPECT_EQ(s.out, c.out);
    EXPECT_EQ(s.err, c.err);
  }
  // The file may follow --have anywhere, or be joined to it with "=".
  for (const char* line : {"$C match --have have.txt T", "$C match T --have=have.txt", "$C match --have have.txt -- T"}) {
    SCOPED_TRACE(line);
    // The last row above left "9, 13" in have.txt, so the list has to be written again.
    WriteFile(dir.path + "/have.txt", "4, 5 x2, 8-10\n");
    const Shell s = RunShellLine(dir.path, line);
    EXPECT_EQ(s.code, 0) << s.err;
    EXPECT_EQ(s.out, "set 1: 5, 9\nset 2: 4-5, 10\n");
  }
  // Neither a nor b exists here, yet the status is the usage one, unlike the missing file below. A
  // list file and --have together are refused too.
  for (const char* line : {"$C match", "$C match T --have", "$C match T --have=", "$C match T a b", "$C match T a --have b"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(RunShellLine(dir.path, line).code, shell::kUsage);
  }
  EXPECT_EQ(RunShellLine(dir.path, "$C match T --have nothere").code, shell::kNoInput);
}

TEST(ShellMatch, JsonReadBackFieldByField) {
  e2e::TempDir dir;
  WriteT(dir.path);
  const Shell met = RunShellLine(dir.path, "$C match --json T", "set 1: 6-7\nset 2: 6-7, 12\n");
  EXPECT_EQ(met.code, 0) << met.err;
  const std::optional<json_reader::Value> doc = json_reader::Parse(met.out);
  ASSERT_TRUE(doc) << met.out;
  EXPECT_EQ(doc->Keys(), (std::vector<std::string>{"file", "name", "cards", "sets", "spares", "copies"}));
  EXPECT_EQ((*doc)["cards"].number, 12);
  EXPECT_EQ((*doc)["sets"].number, 2);
  EXPECT_EQ((*doc)["file"].text, "T.SET");
  EXPECT_EQ((*doc)["name"].text, "Topps 1990");
  // The sum of the copies met, 2 + 2 + 1, not of all T's spares, which come to 7: cards 1 and 3
  // are spare but not wanted.
  EXPECT_EQ((*doc)["copies"].number, 5);
  const int spares[3][2] = {{6, 2}, {7, 2}, {12, 1}};
  ASSERT_EQ((*doc)["spares"].items.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ((*doc)["spares"][i]["card"].number, spares[i][0]);
    EXPECT_EQ((*doc)["spares"][i]["copies"].number, spares[i][1]);
  }

  WriteFile(dir.path + "/have.txt", "4, 5 x2, 8-10\n");
  const Shell fills = RunShellLine(dir.path, "$C match T --json --have have.txt");
  EXPECT_EQ(fills.code, 0) << fills.err;
  const std::optional<json_reader::Value> have = json_reader::Parse(fills.out);
  ASSERT_TRUE(have) << fills.out;
  EXPECT_EQ(have->Keys(), (std::vector<std::string>{"file", "name", "cards", "sets", "fills"}));
  // The same list as in the text test, so set 2 again goes without card 9 and its 10 stands alone
  // as {10, 10}.
  const std::vector<std::vector<std::vector<int>>> expected = {{{5, 5}, {9, 9}}, {{4, 5}, {10, 10}}};
  ASSERT_EQ((*have)["fills"].items.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ((*have)["fills"][k]["set"].number, static_cast<double>(k + 1));
    std::vector<std::vector<int>> ranges;
    for (const json_reader::Value& r : (*have)["fills"][k]["cards"].items)
      ranges.push_back({static_cast<int>(r[0].number), static_cast<int>(r[1].number)});
    EXPECT_EQ(ranges, expected[k]);
  }
}

}  // namespace
