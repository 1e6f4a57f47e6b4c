// SPDX-License-Identifier: MIT
// A set replaced by `create --replace` is one set at every moment: to a
// reader beside it, after a kill at any of its renames (settled at the next
// open, which says so), and two creations of one name at once give one set.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "eventually.h"
#include "long_runs.h"

namespace {

using e2e::ReadFile;

constexpr const char* kStrace = "/usr/bin/strace";

struct Shell {
  int code = -1;
  std::string out, err;
};

// A shell line run in dir, "$C" being the program; output to files of the
// given name, so that lines run at once do not share them.
Shell Sh(const std::string& dir, const std::string& line, const std::string& tag = "") {
  const std::string out = dir + "/.out" + tag, err = dir + "/.err" + tag;
  const std::string full = "cd '" + dir + "' && C='" CARDOLOG_BINARY "' timeout 60 sh -c '" + line + "' >" + out +
                           " 2>" + err;
  const int status = std::system(full.c_str());
  Shell s;
  s.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  s.out = ReadFile(out);
  s.err = ReadFile(err);
  return s;
}

// The files of dir that the user does not see: none once a set is settled.
std::vector<std::string> HiddenFiles(const std::string& dir) {
  std::vector<std::string> hidden;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".cardolog-")) hidden.push_back(name);
  }
  return hidden;
}

const char* const kOld = R"({"file": "T.SET", "name": "Old", "cards": 10, "sets": 1, "held": [0], "spares": 0})"
                         "\n";
const char* const kNew = R"({"file": "T.SET", "name": "New", "cards": 20, "sets": 2, "held": [0, 0], "spares": 0})"
                         "\n";

// Killed on entering each rename of the replacement in turn: the next
// reader finds the old set or the new one whole, says which it made of a
// replacement cut short, and leaves no pending file behind; the one after
// it says nothing more.
TEST(SetReplacement, AKillAtAnyRenameIsSettledAtTheNextOpen) {
  if (access(kStrace, X_OK) != 0) GTEST_SKIP() << kStrace << " is not installed";
  struct Case {
    int rename;           // the rename the kill comes at, 1 for the first
    const char* status;   // what status then shows
    const char* said;     // on stderr
  };
  const Case cases[] = {
      {1, kOld, ""},
      {2, kOld, "cardolog: a replacement of T.SET that was cut short has been undone; the old one stays\n"},
      {3, kNew, "cardolog: a replacement of T.SET that was cut short has been completed\n"},
      {4, kNew, "cardolog: a replacement of T.SET that was cut short has been completed\n"},
      {5, kNew, ""},  // no fifth rename: the replacement ends
  };
  // The set named, and every set of the directory (a reader that holds
  // commits off for its run, and must still settle one cut short).
  struct Reader {
    const char* line;
    std::string (*shown)(const char* status);
  };
  const Reader readers[] = {
      {"$C status --json T", [](const char* status) { return std::string(status); }},
      {"$C status --json", [](const char* status) { return "[\n " + std::string(status) + "]\n"; }},
  };
  for (const Reader& reader : readers)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(reader.line) + ", killed at rename " + std::to_string(c.rename));
      e2e::TempDir dir;
      ASSERT_EQ(Sh(dir.path, "$C create T 10 1 Old").code, 0);
      const std::string inject = std::string(kStrace) +
                                 " -f -o /dev/null -e trace=rename,renameat,renameat2 "
                                 "-e inject=rename,renameat,renameat2:signal=KILL:when=" +
                                 std::to_string(c.rename);
      Sh(dir.path, inject + " $C create --replace T 20 2 New");
      const Shell first = Sh(dir.path, reader.line);
      EXPECT_EQ(first.code, 0) << first.err;
      EXPECT_EQ(first.out, reader.shown(c.status));
      EXPECT_EQ(first.err, c.said);
      const Shell second = Sh(dir.path, reader.line);
      EXPECT_EQ(second.out, reader.shown(c.status));
      EXPECT_EQ(second.err, "");
      // What a killed replacement left that is its own (its temporaries) goes
      // with the next replacement; what belongs to the pair is gone already.
      for (const std::string& name : HiddenFiles(dir.path)) EXPECT_EQ(name.find("pending"), std::string::npos) << name;
    }
}

// Readers beside replacements back and forth between two sets, of the set
// named and of every set in the directory: every reading has the counts and
// the info of one of them.
TEST(SetReplacement, AReaderBesideReplacementsSeesOneSetWhole) {
  e2e::TempDir dir;
  ASSERT_EQ(Sh(dir.path, "$C create T 10 1 Old").code, 0);
  std::atomic<bool> stop = false;
  std::thread replacer([&] {
    for (int i = 0; !stop; ++i)
      Sh(dir.path, i % 2 == 0 ? "$C create --replace T 20 2 New" : "$C create --replace T 10 1 Old", "r");
  });
  int olds = 0, news = 0, others = 0;
  std::string other;
  // Until both sets have been read often, within a generous deadline.
  eventually::Holds(
      [&] {
        const Shell s = Sh(dir.path, "for i in 1 2 3 4 5; do $C status --json T; $C status --json; done");
        for (std::string line : e2e::Lines(s.out)) {
          if (line == "[" || line == "]") continue;  // a directory's array, its one set indented
          if (line.starts_with(' ')) line.erase(0, 1);
          if (line + "\n" == kOld)
            ++olds;
          else if (line + "\n" == kNew)
            ++news;
          else if (++others == 1)
            other = line;
        }
        return others > 0 || (olds >= 100 && news >= 100);
      },
      120'000);
  stop = true;
  replacer.join();
  EXPECT_EQ(others, 0) << other;
  EXPECT_GE(olds + news, 200);
}

// Two creations of one name at once, without --replace: one makes the set,
// the other is refused with 73, and the set is the winner's, whole.
TEST(SetReplacement, OfTwoCreationsAtOnceOneWins) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    e2e::TempDir dir;
    int codes[2] = {-1, -1};
    std::thread a([&] { codes[0] = Sh(dir.path, "$C create X 10 1 Alpha", "a").code; });
    std::thread b([&] { codes[1] = Sh(dir.path, "$C create X 20 2 Beta", "b").code; });
    a.join();
    b.join();
    ASSERT_TRUE((codes[0] == 0 && codes[1] == 73) || (codes[0] == 73 && codes[1] == 0))
        << codes[0] << " " << codes[1] << " " << ReadFile(dir.path + "/.erra") << ReadFile(dir.path + "/.errb");
    const bool alpha = codes[0] == 0;
    EXPECT_EQ(ReadFile(dir.path + "/X.INF"), alpha ? "Alpha\r\n1\r\n" : "Beta\r\n2\r\n");
    EXPECT_EQ(ReadFile(dir.path + "/X.SET"), std::string(alpha ? 22 : 42, '\0'));
    EXPECT_EQ(ReadFile(dir.path + (alpha ? "/.errb" : "/.erra")), "cardolog: X.SET exists; --replace replaces it\n");
  }
}

}  // namespace
