// SPDX-License-Identifier: MIT
#include "platform/descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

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
  EXPECT_EQ(descriptor::WriteAll(fds[1], bytes, descriptor::OnEndSignal::StopWriting,
                                 start + std::chrono::milliseconds(50)),
            EAGAIN);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  char buffer[4096];
  EXPECT_GT(read(fds[0], buffer, sizeof buffer), 0) << "what fitted was written";
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
