// SPDX-License-Identifier: MIT
#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "platform/program.h"

namespace signals {
namespace {

// Handlers note what happened and write a byte to a pipe, so that a poll on WakeFd returns and
// ordinary code does the work. The bytes only wake; the flags hold the request until it is taken,
// so draining loses none. Until Install succeeds both ends are -1.
int wake_pipe[2] = {-1, -1};
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t suspend_asked = 0;

void Wake() {
  const char byte = 1;
  [[maybe_unused]] ssize_t n = write(wake_pipe[1], &byte, 1);
}

void OnEndSignal(int signal) {
  program::NoteSignal(signal);
  Wake();
}

void OnResize(int) {
  resized = 1;
  Wake();
}

void OnSuspend(int) {
  suspend_asked = 1;
  Wake();
}

}  // namespace

// No SA_RESTART: a system call that a signal interrupts returns EINTR, so
// that no call blocks on past an end signal.
bool Install() {
  // Nonblocking at both ends: a handler's write to a full pipe returns at once, and DrainWake's
  // last read fails instead of waiting.
  if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnEndSignal;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGQUIT, &action, nullptr);
  action.sa_handler = OnResize;
  sigaction(SIGWINCH, &action, nullptr);
  action.sa_handler = OnSuspend;
  sigaction(SIGTSTP, &action, nullptr);
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
  return true;
}

int WakeFd() { return wake_pipe[0]; }

void DrainWake() {
  char drain[64];
  while (read(wake_pipe[0], drain, sizeof drain) > 0) {
  }
}

void WakeAgain() {
  if (resized != 0 || suspend_asked != 0 || program::SignalPending()) Wake();
}

bool ResizePending() { return resized != 0; }
void NoteResize() { resized = 1; }

bool TakeResize() {
  if (resized == 0) return false;
  // Cleared before the caller asks for the size, so a later SIGWINCH is noted anew.
  resized = 0;
  return true;
}

bool TakeSuspend() {
  if (suspend_asked == 0) return false;
  suspend_asked = 0;
  return true;
}

void IgnoreBackgroundOutputStops() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_IGN;
  sigaction(SIGTTOU, &action, nullptr);
}

void StopAsJob(int signal) {
  struct sigaction action {}, previous {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_DFL;
  // The default action is needed for the stop, since OnSuspend would only note the signal; kill
  // with 0 then reaches the whole process group.
  sigaction(signal, &action, &previous);
  kill(0, signal);
  sigaction(signal, &previous, nullptr);
}

}  // namespace signals
