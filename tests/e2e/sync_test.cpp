// SPDX-License-Identifier: MIT
// When a filed card reaches the disk, seen from outside: the real binary
// under strace, whose trace gives every write and fdatasync of the set file
// and every read of and wait for the keyboard, in the order they happened.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using ptyterm::PtyTerminal;

constexpr const char* kStrace = "/usr/bin/strace";

// Why strace cannot trace a program here, or empty when it can.
std::string StraceTrouble() {
  if (access(kStrace, X_OK) != 0) return std::string(kStrace) + " is not installed";
  const std::string command = std::string(kStrace) + " -o /dev/null /bin/true >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "strace cannot attach to a child here";
  return "";
}

struct Trace {
  long setWrites = 0;
  long setSyncs = 0;
  long typedAheadReads = 0;  // keyboard reads whose poll did not wait
  long waitsAfterWrites = 0;  // blocking polls with a set-file write since the last one
  // Frames (terminal writes) and blocking polls with a set-file write since
  // the last of them: the moments that owe a sync.
  long showsAfterWrites = 0;
  // Keyboard reads and waits that came after a set-file write with no sync
  // between, as the trace shows them.
  std::vector<std::string> unsyncedReads;  // reads whose poll had waited
  std::vector<std::string> unsyncedWaits;  // polls that block (no timeout)
};

bool Has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

// The timeout of a traced poll(2) call: "poll([...], N, TIMEOUT) = ..." or
// "poll([...], N, TIMEOUT <unfinished ...>" when the program died in it.
int PollTimeout(const std::string& line) {
  const std::size_t fds = line.find("], ");
  const std::size_t comma = line.find(", ", fds + 3);
  return std::atoi(line.c_str() + comma + 2);
}

// Only the one process is traced, so every call is on a line of its own.
Trace ReadTrace(const std::string& path) {
  Trace trace;
  std::ifstream in(path);
  bool dirty = false;
  bool wroteSinceWait = false;
  bool wroteSinceShown = false;
  bool lastPollWaited = false;
  for (std::string line; std::getline(in, line);) {
    const bool onSet = Has(line, "/CARDS.SET>");
    if ((Has(line, "write(") || Has(line, "pwrite64(")) && onSet && !Has(line, "= -1")) {
      ++trace.setWrites;
      dirty = wroteSinceWait = wroteSinceShown = true;
    } else if (Has(line, "fdatasync(") && onSet) {
      ++trace.setSyncs;
      dirty = false;
    } else if ((Has(line, "write(1<") || (Has(line, "write(") && Has(line, "</dev/pts/"))) && !Has(line, "= -1")) {
      // The terminal, on standard output or on the program's own descriptor of it.
      trace.showsAfterWrites += wroteSinceShown;
      wroteSinceShown = false;
    } else if (Has(line, "poll([{fd=0<")) {
      lastPollWaited = PollTimeout(line) != 0;
      if (wroteSinceShown && PollTimeout(line) < 0) ++trace.showsAfterWrites;
      if (PollTimeout(line) < 0) wroteSinceShown = false;
      if (dirty && PollTimeout(line) < 0) trace.unsyncedWaits.push_back(line);
      if (wroteSinceWait && PollTimeout(line) < 0) {
        ++trace.waitsAfterWrites;
        wroteSinceWait = false;
      }
    } else if (Has(line, "read(0<")) {
      if (!lastPollWaited) ++trace.typedAheadReads;
      if (dirty && lastPollWaited) trace.unsyncedReads.push_back(line);
    }
  }
  return trace;
}

// The traced CARDOLOG, strace's child; 0 while there is none.
pid_t TracedChild(pid_t strace) {
  std::ifstream children("/proc/" + std::to_string(strace) + "/task/" + std::to_string(strace) + "/children");
  pid_t child = 0;
  children >> child;
  return child;
}

// Whether the program is blocked in its wait for a key: poll(2) with no
// timeout, and asleep in it. At the call's entry it is first stopped for
// strace ("t"), and a kill then would leave the wait out of the trace.
bool WaitsForAKey(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  std::string number, fds, count, timeout;
  in >> number >> fds >> count >> timeout;
  if (number != "7" || (timeout != "0xffffffff" && timeout != "0xffffffffffffffff")) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t name = line.rfind(')');
  return name != std::string::npos && line.compare(name, 3, ") S") == 0;
}

int FiledRows(const PtyTerminal& t) {
  int rows = 0;
  for (int row = 1; row <= t.Rows(); ++row) rows += t.RowText(row).find("FILE:  Set #") != std::string::npos;
  return rows;
}

// CARDOLOG under strace, in Add Cards.
struct TracedAddCards {
  e2e::TempDir traceDir;
  std::string tracePath = traceDir.path + "/trace";
  std::unique_ptr<e2e::Session> session;
  pid_t program = 0;

  void Open() {
    e2e::Launch launch;
    launch.wrapper = {kStrace, "-y", "-o", tracePath, "-e", "trace=read,write,pwrite64,fdatasync,poll"};
    session = std::make_unique<e2e::Session>(launch);
    std::string why;
    ASSERT_TRUE(e2e::OpenAddCards(*session->term, &why, 10000)) << why;
    program = TracedChild(session->term->Pid());
    ASSERT_NE(program, 0);
  }
};

// A card typed as a person types it: the next key comes only once its
// verdict shows and the program waits for that key.
void TypeCard(PtyTerminal& t, pid_t program, const std::string& card) {
  const int filed = FiledRows(t);
  t.TypeText(card);
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitUntil([&] { return FiledRows(t) == filed + 1 && WaitsForAKey(program); }))
      << "no verdict and wait after " << card << ":\n" << t.ScreenText();
}

// Typed one line at a time, each filed card is synced before the next key is
// waited for; a pasted list is filed without a sync per card and synced once
// the input is drained. Nothing is left to the end of Add Cards. A loaded
// machine may hand the paste over in pieces with a wait between them, and a
// long paste shows frames while it is filed: each such wait and frame has
// its sync, and still no card has one of its own.
TEST(Durability, EveryFiledCardIsSyncedBeforeTheProgramWaitsForAKey) {
  const std::string trouble = StraceTrouble();
  if (!trouble.empty()) GTEST_SKIP() << trouble;
  TracedAddCards traced;
  ASSERT_NO_FATAL_FAILURE(traced.Open());
  PtyTerminal& t = *traced.session->term;
  const pid_t program = traced.program;
  const std::string& tracePath = traced.tracePath;
  for (const std::string card : {"4", "7", "4"}) TypeCard(t, program, card);
  // 1000 numbers pasted at once, 5000 bytes, more than one read of the
  // terminal takes: cards 1 to 9 over and over, then card 10 only, so that
  // cards are filed from the first read and from the last.
  std::string paste;
  for (int i = 0; i < 1000; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%04d\r", i < 900 ? 1 + i % 9 : 10);
    paste += number;
  }
  t.SendBytes(paste);
  const auto filed = [&] {
    int sum = 0;
    for (const int count : e2e::Counts(traced.session->dir.path + "/CARDS.SET")) sum += count;
    return sum;
  };
  ASSERT_TRUE(t.WaitUntil([&] { return filed() == 20 && WaitsForAKey(program); }, 20000)) << t.ScreenText();
  t.SendSignal(SIGKILL);  // no end of Add Cards, no close: what is synced is what the waits synced
  ASSERT_TRUE(t.WaitForExit().has_value());

  const Trace trace = ReadTrace(tracePath);
  EXPECT_EQ(trace.setWrites, 20);
  EXPECT_TRUE(trace.unsyncedWaits.empty()) << "waited for a key with a card not synced:\n" << trace.unsyncedWaits.front();
  EXPECT_TRUE(trace.unsyncedReads.empty()) << "read a key with a card not synced:\n" << trace.unsyncedReads.front();
  // One sync for each wait or frame that follows filing, and no other: the
  // three cards typed on their own, and the paste's 17 cards at its waits
  // and at the frames the display's pace shows while it is filed.
  EXPECT_EQ(trace.setSyncs, trace.showsAfterWrites);
  EXPECT_GE(trace.waitsAfterWrites, 3 + 1);
  EXPECT_LT(trace.setSyncs, 3 + 17) << "the paste was synced card by card";
  std::printf("set-file writes %ld, syncs %ld, reads of typed-ahead keys %ld (3 cards typed, 1000 pasted)\n",
              trace.setWrites, trace.setSyncs, trace.typedAheadReads);
}

// A mouse report that comes in the same read as a card's Enter is no key:
// the program waits for the next key all the same, so it syncs first.
TEST(Durability, AMouseReportAfterACardsEnterDoesNotSpareTheSync) {
  const std::string trouble = StraceTrouble();
  if (!trouble.empty()) GTEST_SKIP() << trouble;
  TracedAddCards traced;
  ASSERT_NO_FATAL_FAILURE(traced.Open());
  PtyTerminal& t = *traced.session->term;
  const pid_t program = traced.program;
  const std::string& tracePath = traced.tracePath;
  t.SendBytes("4\r\x1b[<0;40;12M\x1b[<0;40;12m");
  ASSERT_TRUE(t.WaitUntil([&] { return FiledRows(t) == 1 && WaitsForAKey(program); }, 10000)) << t.ScreenText();
  t.SendSignal(SIGKILL);
  ASSERT_TRUE(t.WaitForExit(10000).has_value());

  const Trace trace = ReadTrace(tracePath);
  EXPECT_EQ(trace.setWrites, 1);
  EXPECT_EQ(trace.setSyncs, 1);
  EXPECT_TRUE(trace.unsyncedWaits.empty())
      << "waited for a key with a card not synced:\n" << trace.unsyncedWaits.front();
}

}  // namespace
