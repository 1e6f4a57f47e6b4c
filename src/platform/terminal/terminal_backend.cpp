// SPDX-License-Identifier: MIT
// The terminal backend: the frames, the keys and the suspension of the real
// terminal. Keys are read as bytes and cut into sequences by our own
// decoder; terminfo only tells which sequences the terminal's description
// names. Signals and resizes wake the key wait.
#include "platform/terminal/terminal_backend.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <variant>
#include <vector>

#include "platform/backend.h"
#include "platform/closing_notes.h"
#include "platform/interruptible.h"
#include "platform/pc/keyboard.h"
#include "platform/program.h"
#include "platform/settings.h"
#include "platform/terminal/key_names.h"
#include "platform/terminal/key_sequences.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_frames.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_start.h"
#include "platform/terminal/terminfo.h"
#include "platform/terminal/tty_modes.h"

namespace terminal_backend {
namespace {

constexpr char32_t kCtrlC = 3, kCtrlZ = 26, kCtrlBackslash = 28;
using Clock = std::chrono::steady_clock;
const std::string kPasteOn = "\x1b[?2004h", kPasteOff = "\x1b[?2004l";

// On the way out a terminal that takes nothing gets this long in all, so
// that the program has ended within 0.1 s of an end signal.
constexpr std::chrono::milliseconds kLeavingBudget{80};

bool WriteOut(std::string_view bytes) { return terminal_output::Write(STDOUT_FILENO, bytes); }

// How long a lone Esc waits for more: ESCDELAY in milliseconds, as for
// curses programs.
int EscapeWaitMs() {
  const char* value = std::getenv("ESCDELAY");
  if (value == nullptr || *value == '\0') return key_sequences::kEscapeWaitMs;
  char* end = nullptr;
  const long ms = std::strtol(value, &end, 10);
  if (*end != '\0' || ms < 0 || ms > 10000) return key_sequences::kEscapeWaitMs;
  return static_cast<int>(ms);
}

class TerminalBackend : public backend::Backend {
 public:
  TerminalBackend(attrmap::Depth depth, int colours, bool utf8, bool paced, bool mouse)
      : paced_(paced), mouse_(mouse), decoder_(utf8, EscapeWaitMs()), frames_(depth, colours, utf8) {
    terminfo::DescribeKeys(decoder_);
    terminal_output::UseTerminal(STDOUT_FILENO);
    // Ctrl+C and Ctrl+\ typed while a frame waits for the terminal act at once.
    terminal_output::WatchInput(STDIN_FILENO, [this] { ReadAvailable(); });
    Enter();
  }
  ~TerminalBackend() override {
    terminal_output::WatchInput(-1, {});
    terminal_output::UseTerminal(-1);
  }

  // Never throws: it may show a frame from a destructor. Keys that came
  // before a resize are read before it is applied, at the size they were
  // typed at.
  void Present() override {
    if (givenBack_) return;
    if (signals::ResizePending()) {
      ReadWaiting();
      signals::TakeResize();
      frames_.Resize();
    }
    frames_.Show();
  }


  void FetchKeys(bool wait) override {
    bool got = false;
    do {
      int timeout = wait ? -1 : 0;
      if (decoder_.Pending()) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastBytes_).count();
        const int left = decoder_.WaitMs() - static_cast<int>(waited);
        if (left <= 0) {
          std::vector<key_sequences::Event> events;
          decoder_.Settle(events);
          got = Dispatch(events) || got;
          ActOnTypedSignals();
          continue;
        }
        if (wait) timeout = left;
      }
      // A frame's write may have seen the end's wake-up already.
      program::CheckSignals();
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals::WakeFd(), POLLIN, 0}};
      const Clock::time_point asked = Clock::now();
      const int ready = poll(fds, 2, timeout);
      waited_ += Clock::now() - asked;
      program::CheckSignals();
      if (ready < 0) continue;
      // What was typed goes first: it was typed before any resize the
      // wake-up reports.
      if (fds[0].revents & POLLIN) {
        got = ReadAvailable() || got;
      } else if (fds[0].revents & (POLLHUP | POLLERR)) {
        program::NoteSignal(SIGHUP);
      }
      ActOnTypedSignals();
      if (fds[1].revents & POLLIN) {
        signals::DrainWake();
        program::CheckSignals();
        if (signals::TakeSuspend()) Suspend();
        if (signals::ResizePending()) Present();
      }
    } while (wait && !got);
  }

  void Beep() override {
    const std::string sound = terminfo::Output("bel");
    WriteOut(sound.empty() ? "\a" : sound);
  }
  bool Paced() const override { return paced_; }
  bool Live() const override { return true; }
  bool ShowPicture(const picture::Picture& picture) override { return frames_.ShowPicture(picture); }
  void EndPicture() override { frames_.EndPicture(); }

  void Shutdown() override {
    // The terminal given back at a suspension is the user's (maybe the
    // shell's, with the program in the background): it is left alone.
    terminal_output::Leaving(kLeavingBudget, givenBack_ ? -1 : STDOUT_FILENO);
    if (givenBack_) {
      signals::IgnoreBackgroundOutputStops();
      return;
    }
    frames_.EndPicture();
    // The program may end without waiting for a key, the one point at which
    // the last frame is otherwise sure to be shown.
    Present();
    Leave();
    // Without an alternate screen the last frame left the cursor anywhere on its row.
    WriteOut("\r" + frames_.LastScreen());
  }

 private:
  // The alternate screen, application cursor and keypad modes (which the key
  // decoder knows), the cursor hidden, and with the mouse its presses,
  // releases and wheel in the SGR form (modes 1000 and 1006; terminals
  // without a mouse send nothing), and bracketed paste, so that a pasted
  // list is known as one; Leave takes them all back.
  void Enter() {
    WriteOut(terminfo::Output("smcup") + terminfo::Output("smkx") + terminfo::Output("civis") +
             (mouse_ ? "\x1b[?1000h\x1b[?1006h" : "") + kPasteOn);
    frames_.ForgetCells();
  }

  void Leave() {
    WriteOut(kPasteOff + (mouse_ ? "\x1b[?1006l\x1b[?1000l" : "") + terminfo::Output("sgr0") +
             terminfo::Output("cnorm") + terminfo::Output("rmkx") + terminfo::Output("rmcup"));
    tty_modes::Restore();
  }

  // Ctrl+Z: the terminal goes back to the user's modes, the program stops as
  // any job does, and on resume in the foreground the whole screen is sent
  // again. An end signal noted while stopped (the shell's kill of a stopped
  // job sends it, then SIGCONT) ends the program at once, and a resume in
  // the background (bg) stops it again until it is in the foreground: in
  // neither case are the modes of the shell's terminal touched.
  void Suspend() {
    Leave();
    givenBack_ = true;
    signals::StopAsJob(SIGTSTP);
    for (;;) {
      program::CheckSignals();
      if (tty_modes::InForeground()) break;
      signals::StopAsJob(SIGTTOU);
    }
    givenBack_ = false;
    tty_modes::MakeRaw();
    Enter();
    signals::NoteResize();
    Present();
  }

  // The signals that keys noted end the program here, where that is safe;
  // a Ctrl+Z typed suspends it.
  void ActOnTypedSignals() {
    program::CheckSignals();
    if (suspendTyped_) {
      suspendTyped_ = false;
      Suspend();
    }
  }

  void ReadWaiting() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) > 0 && (input.revents & POLLIN)) ReadAvailable();
  }

  // Neither this nor Dispatch throws: what they note is acted on by the caller.
  bool ReadAvailable() {
    char bytes[4096];
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n == 0) program::NoteSignal(SIGHUP);  // the terminal is gone
    if (n <= 0) return false;
    lastBytes_ = Clock::now();
    std::vector<key_sequences::Event> events;
    decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)), events, Clock::time_point{} + waited_);
    return Dispatch(events);
  }

  // True when a key reached the keyboard buffer.
  bool Dispatch(const std::vector<key_sequences::Event>& events) {
    bool pushed = false;
    for (const key_sequences::Event& event : events) {
      if (event.kind == key_sequences::Event::Kind::Char) {
        // The terminal is raw, so the keys that would send signals come as keys.
        if (event.ch == kCtrlC) program::NoteSignal(SIGINT);
        if (event.ch == kCtrlBackslash) program::NoteSignal(SIGQUIT);
        if (program::SignalPending()) break;
        if (event.ch == kCtrlZ) {
          suspendTyped_ = true;
          continue;
        }
        if (frames_.DropsKeys()) continue;
        if (event.softLineEnd) {
          keyboard::PushSoftLineEnd();
          pushed = true;
        } else if (auto key = key_names::FromChar(event.ch)) {
          keyboard::Push(*key);
          pushed = true;
        }
      } else if (event.kind == key_sequences::Event::Kind::Key) {
        if (frames_.DropsKeys()) continue;
        keyboard::Push(event.key);
        pushed = true;
      } else if (mouse_ && !frames_.DropsKeys()) {
        if (auto click = frames_.OnScreen(event.mouse)) {
          keyboard::PushMouse(*click);
          pushed = true;
        }
      }
    }
    return pushed;
  }

  bool paced_;
  bool mouse_;
  key_sequences::Decoder decoder_;
  terminal_frames::Frames frames_;
  Clock::time_point lastBytes_{};
  // How long the program has waited for input in all: bytes that were there
  // when it came to read, however busy it was before, came in one burst.
  Clock::duration waited_{};
  bool suspendTyped_ = false;
  bool givenBack_ = false;  // suspended: the terminal is in the user's modes, not ours
};

}  // namespace

std::optional<std::string> Start(void (*resetServices)(bool monochrome)) {
  auto taken = terminal_start::Take();
  if (const std::string* why = std::get_if<std::string>(&taken)) return *why;
  const terminal_start::Terminal& terminal = std::get<terminal_start::Terminal>(taken);
  resetServices(terminal.depth == attrmap::Depth::Mono);
  if (!terminal.localeNote.empty()) closing_notes::Add(terminal.localeNote);
  interruptible::Watch(signals::WakeFd(), STDIN_FILENO);
  backend::Install(std::make_unique<TerminalBackend>(terminal.depth, terminal.colours, terminal.utf8,
                                                    settings::On("CARDOLOG_PACING"), settings::On("CARDOLOG_MOUSE")));
  return std::nullopt;
}

void Stop() { backend::Current().Shutdown(); }

void SayOnLeaving(std::string_view text) { terminal_output::Write(STDERR_FILENO, text); }

}  // namespace terminal_backend
