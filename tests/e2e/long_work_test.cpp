// SPDX-License-Identifier: MIT
// Work over many cards (the reports of the largest sets, the export of a set
// file far larger than any the program makes, a paced range change), ended
// by signals, Ctrl+C and a hang-up while it runs: the program is gone at
// once and leaves the files as an interrupted run may.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "long_runs.h"

namespace {

using e2e::EndCase;
using e2e::ReadFile;
using e2e::Report;
using e2e::WriteFile;
using ptyterm::PtyTerminal;

// Every entry of the directory, hidden ones too.
std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

std::uintmax_t FileSize(const std::string& path) {
  std::error_code ignored;
  const std::uintmax_t size = std::filesystem::file_size(path, ignored);
  return ignored ? 0 : size;
}

// The bytes of the hidden files being written anew in the directory.
std::uintmax_t HiddenFileBytes(const std::string& dir) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(".")) bytes += FileSize(entry.path().string());
  return bytes;
}

// The set file of 1 GiB, read as its first 32768 records as the largest set:
// 32767 cards, all of them missing from each of 99 sets.
void WriteHugeSet(const std::string& dir) {
  std::filesystem::resize_file(dir + "/CARDS.SET", std::uintmax_t{1} << 30);
  WriteFile(dir + "/CARDS.INF", "Huge\r\n99\r\n");
}

// From the main screen: the Utility menu's item, taken with Enter.
void OpenUtility(PtyTerminal& t, int item) {
  for (int i = 0; i < 6; ++i) t.PressKey(VTERM_KEY_DOWN);
  t.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.WaitForText("Export Card List")) << t.ScreenText();
  for (int i = 1; i < item; ++i) t.PressKey(VTERM_KEY_DOWN);
  t.PressKey(VTERM_KEY_ENTER);
}

class LongInventory : public ::testing::TestWithParam<EndCase> {};

// The largest set (32767 cards) for 99 sets, every card on every page: tens
// of megabytes of report. An end cuts it short and leaves the set as it was.
// The report goes into a FIFO that the test reads only while it waits for
// the second set: a loaded machine that lets the program run ahead of the
// test cannot let it finish the report unseen, since it can never get more
// than a pipe's worth ahead of the reader.
TEST_P(LongInventory, AnEndStopsTheReportAtOnceAndLeavesTheSet) {
  e2e::TempDir fifoDir;
  const std::string fifo = fifoDir.path + "/report.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::string printed;
  // A little at a time, far less than a set's page: between two looks at the
  // screen the report moves on by no more than that and a pipe's worth.
  const auto drain = [&] {
    char bytes[4096];
    const ssize_t n = read(reader, bytes, sizeof bytes);
    if (n > 0) printed.append(bytes, static_cast<std::size_t>(n));
    return n > 0;
  };
  e2e::Launch launch;
  launch.env = {{"CARDOLOG_PRINTER", fifo}};
  e2e::Session session(launch);
  e2e::WriteSet(session.dir.path, 32767, 99, 99);
  const std::string setBefore = ReadFile(session.dir.path + "/CARDS.SET");
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  ASSERT_TRUE(e2e::StartReport(t, Report::Inventory, &why)) << why;
  ASSERT_TRUE(t.WaitUntil([&] {
    if (t.FindRow("Printing for Set #2") != 0) return true;
    drain();
    return false;
  })) << t.ScreenText();

  e2e::ExpectPromptEnd(t, GetParam());
  while (drain()) {
  }
  close(reader);
  EXPECT_EQ(ReadFile(session.dir.path + "/CARDS.SET"), setBefore);
  EXPECT_NE(printed.find("Report for set #2 of 99"), std::string::npos) << "the report did not get so far";
  EXPECT_EQ(printed.find("Report for set #99 of 99"), std::string::npos) << "the report ran to its end";
}

INSTANTIATE_TEST_SUITE_P(Cards, LongInventory, ::testing::Values(e2e::kSigterm, e2e::kSigint, e2e::kCtrlC),
                         e2e::EndName);

class HugeSetFile : public ::testing::TestWithParam<EndCase> {};

// Its missing-cards report writes megabytes, a page for every set. As for
// the long inventory, the report goes into a FIFO the test reads a little at
// a time, so that a loaded machine cannot let it end unseen before the end.
TEST_P(HugeSetFile, TheMissingReportStopsOnAnEnd) {
  e2e::TempDir fifoDir;
  const std::string fifo = fifoDir.path + "/report.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::size_t printed = 0;
  const auto drain = [&] {
    char bytes[4096];
    const ssize_t n = read(reader, bytes, sizeof bytes);
    if (n > 0) printed += static_cast<std::size_t>(n);
    return n > 0;
  };
  e2e::Launch launch;
  launch.env = {{"CARDOLOG_PRINTER", fifo}};
  e2e::Session session(launch);
  WriteHugeSet(session.dir.path);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  ASSERT_TRUE(e2e::StartReport(t, Report::Missing, &why)) << why;
  // Well into the report, far from its end: its first full buffer has been
  // handed over, and the FIFO holds the rest back.
  ASSERT_TRUE(t.WaitUntil([&] {
    if (printed >= 64 * 1024 && t.FindRow("Printing for Set #") != 0) return true;
    drain();
    return false;
  })) << t.ScreenText();
  ASSERT_FALSE(t.WaitForExit(0).has_value());
  e2e::ExpectPromptEnd(t, GetParam());
  while (drain()) {
  }
  close(reader);
}

// An export cut short leaves the export there was and no file of its own.
// Drawn at the original display's pace, whose progress line holds each card
// back: a loaded machine cannot let the export end unseen before the end.
TEST_P(HugeSetFile, TheExportStopsOnAnEndAndLeavesTheOldExport) {
  e2e::Launch launch;
  launch.paced = true;
  e2e::Session session(launch);
  WriteHugeSet(session.dir.path);
  WriteFile(session.dir.path + "/CARDS.TXT", "the export before\r\n");
  const std::set<std::string> before = Entries(session.dir.path);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  OpenUtility(t, 4);
  ASSERT_TRUE(t.WaitForText("Press a key when ready.")) << t.ScreenText();
  t.TypeChar(' ');
  ASSERT_TRUE(t.WaitForText("Processing #")) << t.ScreenText();
  // Well into the export: its hidden new file has grown.
  ASSERT_TRUE(t.WaitUntil([&] { return HiddenFileBytes(session.dir.path) >= 64 * 1024; })) << t.ScreenText();
  ASSERT_FALSE(t.WaitForExit(0).has_value());

  e2e::ExpectPromptEnd(t, GetParam());
  EXPECT_EQ(ReadFile(session.dir.path + "/CARDS.TXT"), "the export before\r\n");
  EXPECT_EQ(Entries(session.dir.path), before);
}

INSTANTIATE_TEST_SUITE_P(Cards, HugeSetFile, ::testing::Values(e2e::kSigterm, e2e::kCtrlC, e2e::kHangUp),
                         e2e::EndName);

class PacedRangeChange : public ::testing::TestWithParam<EndCase> {};

// At the original display's pace every "Changing Card #" takes about a
// millisecond, so all 32767 cards take most of a minute. An end stops it
// between two cards: those before have changed, the rest have not.
TEST_P(PacedRangeChange, StopsBetweenTwoCardsOnAnEnd) {
  e2e::Launch launch;
  launch.paced = true;
  e2e::Session session(launch);
  e2e::WriteSet(session.dir.path, 32767, 2, 0);
  PtyTerminal& t = *session.term;
  std::string why;
  ASSERT_TRUE(e2e::WaitForMainScreen(t, &why)) << why;
  OpenUtility(t, 3);
  ASSERT_TRUE(t.WaitForText("of cards from a specified range.")) << t.ScreenText();
  t.TypeChar(' ');
  const auto answer = [&](const char* prompt, const std::string& typed, bool enter) {
    ASSERT_TRUE(t.WaitForText(prompt)) << t.ScreenText();
    t.TypeText(typed);
    if (enter) t.PressKey(VTERM_KEY_ENTER);
  };
  answer("Enter the low number :", "1", true);
  answer("Enter the high number :", "32767", true);
  answer("Confirm change for every card (Y/N/Q)?", "n", false);
  answer("increase or decrease", "i", false);
  answer("Increase by how much per card :", "1", true);
  ASSERT_TRUE(t.WaitForText("Changing Card #")) << t.ScreenText();
  // A few cards have changed; at this pace the rest take most of a minute.
  ASSERT_TRUE(t.WaitUntil([&] { return e2e::Counts(session.dir.path + "/CARDS.SET")[10] == 1; })) << t.ScreenText();

  e2e::ExpectPromptEnd(t, GetParam(), true);
  const std::vector<int> counts = e2e::Counts(session.dir.path + "/CARDS.SET");
  ASSERT_EQ(counts.size(), 32768u);
  std::size_t changed = 1;
  while (changed < counts.size() && counts[changed] == 1) ++changed;
  EXPECT_GT(changed, 1u) << "no card changed";
  EXPECT_LT(changed, counts.size()) << "every card changed: the range change ran to its end";
  for (std::size_t card = changed; card < counts.size(); ++card)
    ASSERT_EQ(counts[card], 0) << "card " << card << " changed after card " << changed - 1 << " did not";
  EXPECT_EQ(counts[0], 0);
}

INSTANTIATE_TEST_SUITE_P(Cards, PacedRangeChange, ::testing::Values(e2e::kSigterm, e2e::kCtrlC), e2e::EndName);

}  // namespace
