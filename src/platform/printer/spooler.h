// SPDX-License-Identifier: MIT
// A spooler command run for one print job: "/bin/sh -c COMMAND" in a process
// group of its own, so that it can be ended as a whole, with the job on its
// stdin and no other descriptor of ours. Its stdout and stderr come back on
// one pipe of ours and never reach the terminal: the first kSaidLimit bytes
// are kept (to tell the user why it failed), the rest is read and dropped, so
// the command never blocks on what it says. A Job is a plain record: its
// descriptors are ours until Release.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace spooler {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kSaidLimit = 4096;

struct Job {
  pid_t pid = -1;      // also its process group; -1: no command
  int input = -1;      // our end of its stdin, non-blocking; -1 once closed
  int output = -1;     // our end of its stdout and stderr, non-blocking; -1 at its end
  int endFd = -1;      // readable once the command has ended (a pidfd); -1 when there is none
  bool ended = false;  // reaped; status is valid
  int status = 0;      // as waitpid gives it
  bool stopped = false;  // ended by us, not by itself
  std::string said;
};

// Starts the command; 0, or the errno of the failure.
int Start(Job& job, const std::string& command);
// Reads what the command has said so far, without waiting.
void Collect(Job& job);
// Whether the command has ended; reaps it without waiting.
bool Ended(Job& job);
// Gives the command the end of its input.
void CloseInput(Job& job);
// Waits, collecting what it says, until the command has ended (true) or the
// deadline has passed (false). An end signal or key ends the program meanwhile.
bool AwaitEnd(Job& job, Clock::time_point deadline);
// Ends the command's process group: SIGTERM, then SIGKILL after a short
// grace; the command is reaped. Never ends the program.
void EndGroup(Job& job);
// Closes our descriptors of it.
void Release(Job& job);
// Lets a command that has all its input finish on its own after we are gone:
// what it still says is read and dropped by a small process of ours that
// holds no other descriptor and outlives us until the command's output ends,
// so that it never writes into a closed pipe. Then Release.
void LeaveRunning(Job& job);

// It ended by itself, and not with exit code 0.
bool Failed(const Job& job);
// The first line of what it said, without the line end.
std::string FirstLine(const Job& job);
// Why it failed, as the system would say it: its exit status or its signal.
std::string Why(const Job& job);

}  // namespace spooler
