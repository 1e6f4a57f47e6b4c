// SPDX-License-Identifier: MIT
// posix_spawn does in the child what a fork would have to do by hand: the
// new process group, the three descriptors and nothing else (every other
// descriptor of ours is closed, whether or not it was opened close-on-exec),
// and SIGPIPE back at its default, because ignored signals survive exec and
// a spooler that writes into a closed pipe should end as it would anywhere.
#include "platform/printer/spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/interruptible.h"

extern char** environ;

namespace spooler {
namespace {

constexpr auto kTermGrace = std::chrono::milliseconds(50);
// Without a pidfd the end of the command is looked for this often.
constexpr int kReapPollMs = 10;

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void MakeNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

int MsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60'000));
}

int Spawn(pid_t& pid, const std::string& command, int stdinFd, int outputFd) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (int err = posix_spawn_file_actions_init(&actions); err != 0) return err;
  if (int err = posix_spawnattr_init(&attributes); err != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return err;
  }
  posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  sigset_t defaults, mask;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&mask);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &mask);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::string shell = "sh", flag = "-c", text = command;
  char* argv[] = {shell.data(), flag.data(), text.data(), nullptr};
  const int err = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return err;
}

}  // namespace

int Start(Job& job, const std::string& command) {
  job = Job{};
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return errno;
  if (pipe2(out, O_CLOEXEC) != 0) {
    const int err = errno;
    close(in[0]);
    close(in[1]);
    return err;
  }
  const int err = Spawn(job.pid, command, in[0], out[1]);
  close(in[0]);
  close(out[1]);
  if (err != 0) {
    close(in[1]);
    close(out[0]);
    job.pid = -1;
    return err;
  }
  job.input = in[1];
  job.output = out[0];
  MakeNonBlocking(job.input);
  MakeNonBlocking(job.output);
  // The system call itself: glibc 2.36 declares its wrapper without C linkage.
  job.endFd = static_cast<int>(syscall(SYS_pidfd_open, job.pid, 0));  // close-on-exec by itself
  return 0;
}

void Collect(Job& job) {
  while (job.output >= 0) {
    std::array<char, 4096> bytes;
    const ssize_t n = read(job.output, bytes.data(), bytes.size());
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {  // its end, or nothing more to be had from it
      CloseFd(job.output);
      return;
    }
    const std::size_t room = kSaidLimit - std::min(kSaidLimit, job.said.size());
    job.said.append(bytes.data(), std::min(room, static_cast<std::size_t>(n)));
  }
}

bool Ended(Job& job) {
  if (job.ended || job.pid < 0) return true;
  int status = 0;
  if (waitpid(job.pid, &status, WNOHANG) != job.pid) return false;
  job.ended = true;
  job.status = status;
  return true;
}

void CloseInput(Job& job) { CloseFd(job.input); }

bool AwaitEnd(Job& job, Clock::time_point deadline) {
  for (;;) {
    Collect(job);
    if (Ended(job)) {
      Collect(job);
      return true;
    }
    if (Clock::now() >= deadline) return false;
    std::array<pollfd, 2> fds{};
    std::size_t n = 0;
    int timeout = MsUntil(deadline);
    if (job.endFd >= 0) {
      fds[n++] = {job.endFd, POLLIN, 0};
    } else {
      timeout = std::min(timeout, kReapPollMs);
    }
    if (job.output >= 0) fds[n++] = {job.output, POLLIN, 0};
    interruptible::Wait(std::span<pollfd>(fds.data(), n), timeout);
  }
}

void EndGroup(Job& job) {
  if (Ended(job)) return;
  job.stopped = true;
  kill(-job.pid, SIGTERM);
  const Clock::time_point deadline = Clock::now() + kTermGrace;
  while (!Ended(job) && Clock::now() < deadline) {
    pollfd fd{job.endFd, POLLIN, 0};
    if (job.endFd >= 0) {
      poll(&fd, 1, MsUntil(deadline));
    } else {
      poll(nullptr, 0, std::min(MsUntil(deadline), kReapPollMs));
    }
  }
  // Also what the command started and what ignores SIGTERM. The group's
  // number cannot have gone to another process yet: it was ours a moment ago
  // and is still in use while any of the group lives.
  kill(-job.pid, SIGKILL);
  if (job.ended) return;
  // No end signal is looked at here: this is already the way out, and it is
  // short once SIGKILL has been sent.
  int status = 0;
  pid_t got;
  do {
    got = waitpid(job.pid, &status, 0);
  } while (got < 0 && errno == EINTR);
  job.ended = true;
  job.status = status;
}

void Release(Job& job) {
  CloseFd(job.input);
  CloseFd(job.output);
  CloseFd(job.endFd);
}

// Two forks, so that the reader is nobody's child to wait for: its parent
// ends at once and is reaped here. Only async-signal-safe calls follow a
// fork, since other threads of ours (the picture library's) may hold locks.
void LeaveRunning(Job& job) {
  CloseFd(job.input);
  if (job.output >= 0) {
    const pid_t middle = fork();
    if (middle == 0) {
      if (fork() == 0) {
        setsid();  // away from the terminal's session: a hang-up there is not its end
        dup2(job.output, STDIN_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
          dup2(devNull, STDOUT_FILENO);
          dup2(devNull, STDERR_FILENO);
        }
        close_range(STDERR_FILENO + 1, ~0U, 0);
        const int flags = fcntl(STDIN_FILENO, F_GETFL);
        if (flags >= 0) fcntl(STDIN_FILENO, F_SETFL, flags & ~O_NONBLOCK);
        for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) ::signal(signal, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        char bytes[4096];
        for (;;) {
          const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
          if (n == 0 || (n < 0 && errno != EINTR)) break;
        }
        _exit(0);
      }
      _exit(0);
    }
    if (middle > 0) {
      while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
  Release(job);
}

bool Failed(const Job& job) {
  return job.ended && !job.stopped && !(WIFEXITED(job.status) && WEXITSTATUS(job.status) == 0);
}

std::string FirstLine(const Job& job) { return job.said.substr(0, job.said.find('\n')); }

std::string Why(const Job& job) {
  if (!job.ended) return "the printer command stopped reading";
  if (WIFSIGNALED(job.status))
    return std::string("the printer command was ended by signal ") + std::to_string(WTERMSIG(job.status)) + ": " +
           strsignal(WTERMSIG(job.status));
  if (WIFEXITED(job.status) && WEXITSTATUS(job.status) != 0)
    return "the printer command exited with status " + std::to_string(WEXITSTATUS(job.status));
  return "the printer command stopped reading";
}

}  // namespace spooler
