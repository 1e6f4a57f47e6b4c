// SPDX-License-Identifier: MIT
// Runs a body that might hang (in open() of a FIFO, reading an endless
// device) in a child process with a deadline, so that such a test fails in
// time instead of stalling the whole run.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/program.h"

struct EndInChild {
  bool ended = false;   // false: still running at the deadline, and killed
  int code = -1;        // the run-time error, or -1 when the body returned
  std::string message;  // the run-time error's line
};

template <typename Body>
EndInChild RunInChildWithin(int timeoutMs, Body body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    int code = -1;
    std::string message;
    try {
      body();
    } catch (const program::ProgramEnd& end) {
      code = end.code;
      message = end.message;
    } catch (...) {
      code = 254;
      message = "another exception";
    }
    if (write(fds[1], message.data(), message.size()) < 0) code = 253;
    _exit(code < 0 ? 255 : code);
  }
  close(fds[1]);
  EndInChild result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      close(fds[0]);
      return result;
    }
    poll(nullptr, 0, 5);
  }
  char buffer[512];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.message.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  result.ended = WIFEXITED(status);
  if (result.ended) result.code = WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
  return result;
}
