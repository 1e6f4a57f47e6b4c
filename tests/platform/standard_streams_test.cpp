// SPDX-License-Identifier: MIT
// Standard input a line at a time and standard output through one writer,
// with the real descriptors 0 and 1 put on pipes for each case and given
// back afterwards.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Descriptor fd on another file while it lives.
class Redirected {
 public:
  Redirected(int fd, int to) : fd_(fd), saved_(dup(fd)) { dup2(to, fd); }
  ~Redirected() {
    dup2(saved_, fd_);
    close(saved_);
  }
  Redirected(const Redirected&) = delete;
  Redirected& operator=(const Redirected&) = delete;

 private:
  int fd_, saved_;
};

struct LineCase {
  const char* name;
  std::string input;
  std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class InputLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(InputLines, SplitsTheInputIntoItsLines) {
  const LineCase& c = GetParam();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // A writer of its own: the input may be more than a pipe holds.
  std::thread writer([&] {
    std::size_t done = 0;
    while (done < c.input.size()) {
      const ssize_t n = write(fds[1], c.input.data() + done, c.input.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(fds[1]);
  });
  std::vector<std::string> lines;
  {
    Redirected input(0, fds[0]);
    standard_streams::Reset();
    for (std::string line; standard_streams::ReadLine(line, [] {});) lines.push_back(line);
  }
  writer.join();
  close(fds[0]);
  EXPECT_EQ(lines, c.lines);
  EXPECT_EQ(standard_streams::InputFailureReason(), "");
  standard_streams::Reset();
}

INSTANTIATE_TEST_SUITE_P(
    StandardStreams, InputLines,
    ::testing::Values(LineCase{"Empty", "", {}}, LineCase{"TwoLines", "1\n2\n", {"1", "2"}},
                      LineCase{"CrLfLines", "1\r\n2\r\n", {"1", "2"}},
                      LineCase{"LastLineWithoutNewline", "1\n2", {"1", "2"}},
                      LineCase{"EmptyLinesKept", "\n\r\n\n", {"", "", ""}},
                      LineCase{"ACarriageReturnInsideStays", "1\r2\n", {"1\r2"}},
                      LineCase{"ALineOfTheLongestKept", std::string(standard_streams::kMaxInputLine, '7') + "\r\n8\n",
                               {std::string(standard_streams::kMaxInputLine, '7'), "8"}},
                      // Longer than one read, and than any number: its first bytes, the rest skipped.
                      LineCase{"ALongerLineIsCut", std::string(200000, '7') + "\n8\n",
                               {std::string(standard_streams::kMaxInputLine, '7'), "8"}},
                      LineCase{"ALineCutJustPastTheLongest",
                               std::string(standard_streams::kMaxInputLine + 1, '7') + "\n8",
                               {std::string(standard_streams::kMaxInputLine, '7'), "8"}},
                      LineCase{"ALongLastLineWithoutNewline", "1\n" + std::string(300000, '\0'),
                               {"1", std::string(standard_streams::kMaxInputLine, '\0')}}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

// A reader that has gone fails the output for good, with its reason, and
// the program goes on: no SIGPIPE.
TEST(StandardOutput, AClosedPipeFailsItForGoodWithItsReason) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  bool flushed = true, failedAfter = false, readerGone = false;
  std::string reason;
  {
    Redirected output(1, fds[1]);
    standard_streams::Reset();
    standard_streams::Write("lost\n");
    flushed = standard_streams::Flush();
    standard_streams::Write(std::string(100000, 'x'));
    failedAfter = !standard_streams::Flush() && standard_streams::Failed();
    reason = standard_streams::FailureReason();
    readerGone = standard_streams::ReaderGone();
  }
  close(fds[1]);
  EXPECT_FALSE(flushed);
  EXPECT_TRUE(failedAfter);
  EXPECT_EQ(reason, "Broken pipe");
  EXPECT_TRUE(readerGone);
  standard_streams::Reset();
  EXPECT_FALSE(standard_streams::Failed());
}

// Small pieces are gathered; a large one goes out whole, and in order.
TEST(StandardOutput, EveryByteArrivesInOrder) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string expected;
  for (int i = 0; i < 5000; ++i) expected += std::to_string(i) + "\n";
  expected += std::string(150000, 'y');
  std::string got;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  });
  bool flushed = false;
  {
    Redirected output(1, fds[1]);
    close(fds[1]);
    standard_streams::Reset();
    for (int i = 0; i < 5000; ++i) standard_streams::Write(std::to_string(i) + "\n");
    standard_streams::Write(std::string(150000, 'y'));
    flushed = standard_streams::Flush();
  }  // the last write end goes with the redirection: the reader sees the end
  reader.join();
  close(fds[0]);
  EXPECT_TRUE(flushed);
  EXPECT_EQ(got, expected);
  standard_streams::Reset();
}

// A closed 0, 1 or 2 becomes /dev/null; an open one is left as it is.
TEST(StandardStreams, ClosedOnesAreOpenedOnDevNull) {
  const int saved = dup(1);
  ASSERT_GE(saved, 0);
  std::fflush(stdout);
  close(1);
  standard_streams::OpenClosedOnNull();
  char opened[64] = {};
  const ssize_t n = readlink("/proc/self/fd/1", opened, sizeof opened - 1);
  const int free = open("/dev/null", O_RDONLY);  // what the next open gets
  dup2(saved, 1);
  close(saved);
  EXPECT_EQ(std::string(opened, n > 0 ? static_cast<std::size_t>(n) : 0), "/dev/null");
  EXPECT_GT(free, 2);
  close(free);
}

}  // namespace
