// SPDX-License-Identifier: MIT
#include "platform/descriptor.h"

#include <sys/time.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "platform/program.h"
#include "within_time.h"

namespace {

// More than a pipe holds at once, so the write is taken in pieces while
// the other end reads.
TEST(DescriptorWriteAll, EveryByteArrivesThoughThePipeTakesThemInPieces) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<std::size_t>(n));
  });
  EXPECT_EQ(descriptor::WriteAll(fds[1], bytes), 0);
  close(fds[1]);
  reader.join();
  close(fds[0]);
  EXPECT_EQ(received, bytes);
}

TEST(DescriptorWriteAll, AFailedWriteGivesItsErrno) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  close(fds[0]);
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old);
  EXPECT_EQ(descriptor::WriteAll(fds[1], "no one reads"), EPIPE);
  sigaction(SIGPIPE, &old, nullptr);
  close(fds[1]);
  EXPECT_EQ(descriptor::WriteAll(-1, "x"), EBADF);
  EXPECT_EQ(descriptor::WriteAll(-1, ""), 0) << "nothing to write is done at once";
}

// A descriptor that takes nothing (a stopped terminal, a full pipe no one
// reads) holds a write with a deadline only until then; the bytes it took
// before stay taken.
TEST(DescriptorWriteAll, ADeadlineEndsTheWaitOfANonBlockingDescriptorThatTakesNothing) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
  const std::string bytes(1 << 20, 'x');  // more than the pipe holds
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(descriptor::WriteAll(fds[1], bytes, descriptor::OnEndSignal::Finish,
                                 descriptor::Until(start + std::chrono::milliseconds(50))),
            EAGAIN);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  char buffer[4096];
  EXPECT_GT(read(fds[0], buffer, sizeof buffer), 0) << "what fitted was written";
  close(fds[0]);
  close(fds[1]);
}

// A signal that comes once a blocking write has taken part of its bytes
// makes it return that part, not EINTR: a write that stops at an end
// signal stops then too, instead of blocking again on the rest.
TEST(DescriptorWriteAll, AnEndSignalStopsAWriteThatTookPartOfItsBytes) {
  const EndInChild end = RunInChildWithin(10'000, [] {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) program::Halt(100);
    struct sigaction note {};
    note.sa_handler = [](int) { program::NoteSignal(SIGTERM); };
    sigaction(SIGALRM, &note, nullptr);  // no SA_RESTART, as the program's handlers
    itimerval once{};
    once.it_value.tv_usec = 50'000;
    setitimer(ITIMER_REAL, &once, nullptr);
    // No one reads: the pipe takes what it holds, then the write blocks.
    program::Halt(descriptor::WriteAll(fds[1], std::string(1 << 20, 'x'), descriptor::OnEndSignal::StopWriting));
  });
  ASSERT_TRUE(end.ended) << "the write blocked on after the signal";
  EXPECT_EQ(end.code, EINTR);
}

}  // namespace
