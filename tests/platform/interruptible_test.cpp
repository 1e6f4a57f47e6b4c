// SPDX-License-Identifier: MIT
// Waits and long work end on a noted end signal and on a terminal that has
// gone away, whatever they wait for. A pipe stands in for the terminal's
// input; the signal handler does what the terminal's does: note, then wake.
#include "platform/interruptible.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <optional>

#include "machine.h"
#include "platform/program.h"

namespace {

int wakeWrite = -1;

void NoteTermAndWake(int) {
  program::NoteSignal(SIGTERM);
  const char byte = 1;
  [[maybe_unused]] ssize_t n = write(wakeWrite, &byte, 1);
}

class InterruptibleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartMachine();
    ASSERT_EQ(pipe2(wake_, O_CLOEXEC | O_NONBLOCK), 0);
    ASSERT_EQ(pipe2(input_, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(never_, O_CLOEXEC), 0);
    wakeWrite = wake_[1];
    interruptible::Watch(wake_[0], input_[0]);
  }
  void TearDown() override {
    interruptible::Reset();
    program::Reset();
    for (int* p : {wake_, input_, never_})
      for (int i = 0; i < 2; ++i)
        if (p[i] >= 0) close(p[i]);
  }
  // The exit code that ended the program, or none when `work` returned.
  template <typename Work>
  std::optional<int> EndOf(Work work) {
    try {
      work();
    } catch (const program::ProgramEnd& end) {
      return end.code;
    }
    return std::nullopt;
  }
  int wake_[2] = {-1, -1};
  int input_[2] = {-1, -1};
  int never_[2] = {-1, -1};  // a descriptor that never becomes readable
};

TEST_F(InterruptibleTest, AnEndSignalEndsAWaitForADescriptorThatNeverComes) {
  struct sigaction action {}, previous {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = NoteTermAndWake;
  sigaction(SIGALRM, &action, &previous);
  itimerval in50ms{};
  in50ms.it_value.tv_usec = 50'000;
  setitimer(ITIMER_REAL, &in50ms, nullptr);
  pollfd fd{never_[0], POLLIN, 0};
  const std::optional<int> code = EndOf([&] { interruptible::Wait({&fd, 1}, 5000); });
  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &previous, nullptr);
  EXPECT_EQ(code, 128 + SIGTERM);
}

TEST_F(InterruptibleTest, ATerminalThatHasGoneEndsAWaitAsAHangUp) {
  close(input_[1]);
  input_[1] = -1;
  pollfd fd{never_[0], POLLIN, 0};
  EXPECT_EQ(EndOf([&] { interruptible::Wait({&fd, 1}, 5000); }), 128 + SIGHUP);
}

// Long work looks at the terminal now and then, not at every step; within a
// second of steps the hang-up is seen.
TEST_F(InterruptibleTest, LongWorkSeesAHangUp) {
  close(input_[1]);
  input_[1] = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  const std::optional<int> code = EndOf([&] {
    while (std::chrono::steady_clock::now() < deadline) interruptible::Step();
  });
  EXPECT_EQ(code, 128 + SIGHUP);
}

TEST_F(InterruptibleTest, LongWorkEndsAtTheNextStepAfterAnEndSignal) {
  interruptible::Step();
  program::NoteSignal(SIGINT);
  EXPECT_EQ(EndOf([] { interruptible::Step(); }), 128 + SIGINT);
}

TEST_F(InterruptibleTest, AWaitThatIsNotEndedReportsItsDescriptorOrItsTimeOut) {
  pollfd fd{never_[0], POLLIN, 0};
  EXPECT_FALSE(interruptible::Wait({&fd, 1}, 20));
  ASSERT_EQ(write(never_[1], "x", 1), 1);
  EXPECT_TRUE(interruptible::Wait({&fd, 1}, 5000));
  EXPECT_TRUE(fd.revents & POLLIN);
}

}  // namespace
