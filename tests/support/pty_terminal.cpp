// SPDX-License-Identifier: MIT
// The pseudo-terminal harness. The child's environment and argument vectors
// are built before the fork, so that the child only calls async-signal-safe
// functions before exec. The parent owns the pty master from the fork until
// HangUp or the destructor; the child is reaped exactly once.
#include "pty_terminal.h"

#include "platform/utf8.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

// Runs a program on the slave side of a pty and plays its terminal on the master side with
// libvterm. Output travels from ReadOnce through Feed into the emulator, whose cells the snapshot
// and search methods read. Keys go through the emulator's encoder to OnOutput and WriteAll, or
// past the encoder through SendBytes. New output reaches the screen only while a wait calls
// ReadOnce, as nothing reads in the background. closed_ ends reading and writing, and status_
// keeps the reaped result, after which the pid is not signalled again.
extern char** environ;

namespace ptyterm {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait for ever". Fractions are cut off:
// 0.9 ms left gives 0.
int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// -1 for the default colour, the palette index, or -2 for a direct RGB colour.
int ColourIndex(const VTermColor& colour, bool foreground) {
  // A default colour in libvterm also carries an RGB or indexed value, so the default flag has to
  // be tested before the type.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;
}

// Names in options.env are dropped from the inherited entries first, so that the child sees one
// value for each of them. They are added last, so a name in both unset and env ends up set.
std::vector<std::string> ChildEnvironment(const Options& options) {
  std::vector<std::string> removed = options.unset;
  removed.push_back("LINES");
  removed.push_back("COLUMNS");
  for (const auto& [name, value] : options.env) removed.push_back(name);
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // An entry without '=' makes find return npos, and the whole entry then counts as the name.
    const std::string_view name = text.substr(0, text.find('='));
    if (std::find(removed.begin(), removed.end(), name) == removed.end()) env.emplace_back(text);
  }
  for (const auto& [name, value] : options.env) env.push_back(name + "=" + value);
  return env;
}

// The result points into the strings' own buffers: the vector must outlive it and must not change
// meanwhile. The closing null is what execve needs to find the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

constexpr std::string_view kLeaveAltScreen = "\x1b[?1049l";
// As long as kLeaveAltScreen, so that the bytes kept between reads find them too.
constexpr std::string_view kPasteOn = "\x1b[?2004h", kPasteOff = "\x1b[?2004l";

}  // namespace

const Cell& ScreenShot::CellAt(int row, int column) const {
  // Static because a reference to it is returned. Its text is empty, so a position outside the
  // screen adds nothing to a row's text.
  static const Cell kOutside;
  if (row < 1 || row > rows || column < 1 || column > columns) return kOutside;
  // Row 2, column 3 of an 80-column screen is index 1 * 80 + 2 = 82.
  return cells[static_cast<std::size_t>((row - 1) * columns + column - 1)];
}

std::string ScreenShot::RowText(int row) const {
  std::string out;
  for (int column = 1; column <= columns; ++column) out += CellAt(row, column).text;
  return out;
}

std::string ScreenShot::Text() const {
  std::string out;
  for (int row = 1; row <= rows; ++row) out += RowText(row) + "\n";
  return out;
}

// Rows are searched one at a time, so text that wraps onto the next row is not found.
int ScreenShot::FindRow(std::string_view text) const {
  for (int row = 1; row <= rows; ++row)
    if (RowText(row).find(text) != std::string::npos) return row;
  return 0;
}

PtyTerminal::PtyTerminal(const Options& options)
    : rows_(options.rows), columns_(options.columns), keepOutput_(options.keepOutput) {
  std::vector<std::string> argStrings{options.program};
  argStrings.insert(argStrings.end(), options.args.begin(), options.args.end());
  std::vector<std::string> envStrings = ChildEnvironment(options);
  std::vector<char*> argv = Pointers(argStrings);
  std::vector<char*> envp = Pointers(envStrings);
  const char* workdir = options.workdir.empty() ? nullptr : options.workdir.c_str();
  const char* stderrFile = options.stderrFile.empty() ? nullptr : options.stderrFile.c_str();

  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  // Takes the encoded keys and also the emulator's own answers to the program's queries. The
  // emulator keeps this pointer, one reason the object cannot be copied.
  vterm_output_set_callback(vt_, &PtyTerminal::OnOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer and does not copy the table. The fourth slot is the
  // one for terminal properties.
  static const VTermScreenCallbacks kCallbacks = {nullptr, nullptr, nullptr, &PtyTerminal::OnTermProp,
                                                  nullptr, nullptr, nullptr, nullptr};
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  // The size is given here so that the program finds it in place at its very first query.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    // A constructor that throws never gets its destructor run, so the emulator is freed here.
    vterm_free(vt_);
    throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  }
  if (pid_ == 0) {
    // Blocked and ignored signals survive exec. Clearing both keeps the test runner's settings
    // from changing how the program reacts to, say, SIGWINCH.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGWINCH}) signal(s, SIG_DFL);
    if (stderrFile != nullptr) {
      const int fd = open(stderrFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // 126 tells a failed setup from a failed exec, which gives 127. _exit skips the exit
      // handlers and stdio buffers copied from the parent.
      if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(126);
      close(fd);
    }
    if (workdir != nullptr && chdir(workdir) != 0) _exit(126);
    // execve does not search PATH, so the program must be given as a path. It returns only on
    // failure.
    execve(argv[0], argv.data(), envp.data());
    static const char kFailed[] = "pty_terminal: exec failed\n";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, kFailed, sizeof kFailed - 1);
    _exit(127);
  }
  // Keeps programs started later from inheriting the master: a copy held there would stop HangUp
  // from hanging up the terminal.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  char path[128];
  if (ptsname_r(master_, path, sizeof path) == 0) slavePath_ = path;
}

PtyTerminal::~PtyTerminal() {
  // A reaped pid may already belong to another process, so the kill depends on status_. SIGKILL
  // cannot be caught, which lets the blocking reap finish.
  if (!status_) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

void PtyTerminal::OnOutput(const char* bytes, size_t len, void* user) {
  static_cast<PtyTerminal*>(user)->WriteAll(bytes, len);
}

// The column goes before the row: a left press at row 3, column 10 is sent as ESC [<0;10;3M, and
// its release ends in m. It is sent whether or not the program asked for mouse reports.
void PtyTerminal::Click(int row, int column, int button, bool press) {
  SendBytes("\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) +
            (press ? "M" : "m"));
}

std::pair<int, int> PtyTerminal::CursorPosition() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.row + 1, pos.col + 1};
}

// Called from inside vterm_input_write, so the flags are current as soon as Feed has written the
// bytes. mouseEverOn_ is never cleared again.
int PtyTerminal::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<PtyTerminal*>(user);
  if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = value->boolean;
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean;
  if (prop == VTERM_PROP_MOUSE) {
    self->mouseReports_ = value->number != VTERM_PROP_MOUSE_NONE;
    self->mouseEverOn_ = self->mouseEverOn_ || self->mouseReports_;
  }
  return 1;
}

// Stops just before the last byte of each leave sequence, while the terminal
// still shows the alternate screen, to keep a copy of it.
void PtyTerminal::Feed(const char* bytes, std::size_t len) {
  if (keepOutput_) output_.append(bytes, len);
  // Joins the end of the previous reads to the new bytes to find split sequences. With a kept tail
  // of 7 bytes ending in ESC [?10 and new bytes 49lX, pos is 2 and last is 2 + 8 - 1 - 7 = 2, the
  // l. The emulator gets 49, the copy is taken, then lX follows.
  const std::string window = fedTail_ + std::string(bytes, len);
  const std::size_t tail = fedTail_.size();
  std::size_t written = 0;
  for (std::size_t pos = window.find(kLeaveAltScreen); pos != std::string::npos;
       pos = window.find(kLeaveAltScreen, pos + 1)) {
    const std::size_t last = pos + kLeaveAltScreen.size() - 1 - tail;  // index of its final byte in bytes
    vterm_input_write(vt_, bytes + written, last - written);
    written = last;
    // A leave sequence sent while the main screen shows is not recorded. A later leave replaces
    // the copy of an earlier one.
    if (altScreen_) altAtLeave_ = Snapshot();
  }
  vterm_input_write(vt_, bytes + written, len - written);
  // libvterm keeps bracketed paste to itself: the last of the two sequences decides.
  const std::size_t on = window.rfind(kPasteOn), off = window.rfind(kPasteOff);
  // With neither sequence in the window the earlier state stands.
  if (on != std::string::npos || off != std::string::npos)
    bracketedPaste_ = off == std::string::npos || (on != std::string::npos && on > off);
  // One byte less than a sequence: enough to complete a split one, too short to hold a whole one,
  // so none is counted twice. It also keeps last from going below 0.
  const std::size_t keep = std::min(window.size(), kLeaveAltScreen.size() - 1);
  fedTail_ = window.substr(window.size() - keep);
}

void PtyTerminal::WriteAll(const char* bytes, std::size_t len) {
  // write may take only part of the bytes, hence the loop. closed_ also guards against the -1 that
  // HangUp leaves in master_.
  while (len > 0 && !closed_) {
    const ssize_t n = write(master_, bytes, len);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the program is gone; its keys do not matter any more
    }
    bytes += n;
    len -= static_cast<std::size_t>(n);
  }
}

// True means only that the pty is still open: a timeout or an interrupted call gives true as well.
// Callers that need to know whether data came compare bytesReceived_.
bool PtyTerminal::ReadOnce(int waitMs) {
  if (closed_) return false;
  pollfd fd{master_, POLLIN, 0};
  const int ready = poll(&fd, 1, waitMs);
  if (ready <= 0) return true;
  char buffer[8192];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) {
    bytesReceived_ += static_cast<std::size_t>(n);
    Feed(buffer, static_cast<std::size_t>(n));
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  closed_ = true;  // EIO: every slave descriptor is closed
  return false;
}

bool PtyTerminal::PumpUntilQuiet(int quietMs, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto lastData = Clock::now();
  for (;;) {
    const std::size_t before = bytesReceived_;
    const auto quietEnd = lastData + std::chrono::milliseconds(quietMs);
    if (Clock::now() >= quietEnd) return true;
    if (Clock::now() >= deadline) return false;
    // MsLeft rounds down, so the extra millisecond carries poll past the end of the period instead
    // of spinning on zero waits just before it.
    if (!ReadOnce(std::min(MsLeft(quietEnd), MsLeft(deadline)) + 1)) return false;
    if (bytesReceived_ != before) lastData = Clock::now();
  }
}

bool PtyTerminal::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Tested before the deadline and closed_, so a condition met by the last read still counts,
    // and a timeout of 0 checks once.
    if (done()) return true;
    if (closed_ || Clock::now() >= deadline) return false;
    // The short slices let conditions that change without any output, such as an emptied input
    // queue, be noticed.
    ReadOnce(std::min(MsLeft(deadline), 20));
  }
}

// The state letter of /proc/PID/stat: S while the process sleeps in a wait
// (for a key, for a descriptor), R while it runs or waits for a processor.
char PtyTerminal::ProcessState() const {
  std::FILE* file = std::fopen(("/proc/" + std::to_string(pid_) + "/stat").c_str(), "r");
  // '?' differs from 'S', so a process whose state cannot be read counts as not asleep.
  if (file == nullptr) return '?';
  char text[512] = {};
  const std::size_t n = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  // The command name stands in parentheses and may itself contain one, so the last is taken: in
  // "12 (a) b) S 1" the state is two characters after it.
  const char* paren = std::strrchr(text, ')');
  return paren != nullptr && paren + 2 < text + n ? paren[2] : '?';
}

bool PtyTerminal::InputWaiting() const {
  // The queue of unread keys is on the slave side, hence a descriptor of its own. O_NOCTTY keeps
  // the pty from becoming this process's controlling terminal.
  const int fd = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;
  int waiting = -1;
  const bool known = ioctl(fd, FIONREAD, &waiting) == 0;
  // Closed at once: a slave descriptor left open here would keep the master from reporting the
  // program's end with EIO.
  close(fd);
  // An unknown state counts as waiting, so that a failed query cannot end a wait early.
  return !known || waiting != 0;
}

bool PtyTerminal::WaitUntilIdle(int timeoutMs) {
  // Longer than the program waits after a lone Esc for the rest of a key: a
  // program asleep in that wait still has work to do when it wakes, and once
  // this has passed it is no longer asleep until it has done that work.
  constexpr auto kQuiet = std::chrono::milliseconds(60);
  constexpr int kReadMs = 10;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto lastChange = Clock::now();
  int idleChecks = 0;
  for (;;) {
    if (closed_ || Clock::now() >= deadline) return false;
    const std::size_t before = bytesReceived_;
    ReadOnce(std::min(MsLeft(deadline), kReadMs));
    const bool asleep = ProcessState() == 'S' && !InputWaiting();
    // Any output, unread key or running state starts the quiet period over, so success takes 60 ms
    // without a break.
    if (bytesReceived_ != before || !asleep) {
      lastChange = Clock::now();
      idleChecks = 0;
      continue;
    }
    // Asleep with nothing unread on either side, twice in a row with a read
    // between: a program that only paused to be scheduled again is seen
    // runnable, or writing, at one of them.
    if (++idleChecks >= 2 && Clock::now() - lastChange >= kQuiet) return true;
  }
}

// Read does not mean handled: the program may still be working on the last key when this returns.
bool PtyTerminal::WaitForInputTaken(int timeoutMs) {
  return WaitUntil(
      // Bytes waiting in the slave's input queue are what the program has not read.
      [&] { return !InputWaiting(); },
      timeoutMs);
}

bool PtyTerminal::WaitForText(std::string_view text, int timeoutMs) {
  return WaitUntil([&] { return FindRow(text) != 0; }, timeoutMs);
}

std::optional<ExitStatus> PtyTerminal::WaitForExit(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Reap(false);
    // A program can end with output still in the pty, so reading goes on until the pty closes too.
    // Should another process keep the slave open, the deadline ends the wait with the status
    // alone.
    if (status_ && closed_) return status_;
    if (Clock::now() >= deadline) return status_;  // the output may be incomplete
    if (closed_) {
      // ReadOnce returns at once on a closed pty, so this pause keeps the loop from spinning until
      // the child can be reaped.
      usleep(1000);
    } else {
      ReadOnce(std::min(MsLeft(deadline), 10));
    }
  }
}

std::optional<ExitStatus> PtyTerminal::WaitForExitUnread(Clock::time_point* when, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // The process's own descriptor becomes readable at its end: the moment is
  // seen at once, without a polling interval.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  for (;;) {
    Reap(false);
    if (status_ || Clock::now() >= deadline) break;
    pollfd ended{pidfd, POLLIN, 0};
    if (pidfd >= 0) {
      poll(&ended, 1, MsLeft(deadline));
    } else {
      // Without a pidfd the end is looked for every millisecond.
      poll(nullptr, 0, 1);
    }
  }
  if (pidfd >= 0) close(pidfd);
  // Taken after the reap, so it is never before the program's end. It is left alone on a timeout.
  if (status_ && when != nullptr) *when = Clock::now();
  return status_;
}

bool PtyTerminal::OutputFull() const {
  const int fd = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  pollfd room{fd, POLLOUT, 0};
  // poll with no wait returns 0 when the slave cannot take output; an error does not count as
  // full.
  const bool full = poll(&room, 1, 0) == 0;
  close(fd);
  return full;
}

void PtyTerminal::Reap(bool block) {
  if (status_ || pid_ <= 0) return;
  int raw = 0;
  pid_t got;
  do {
    got = waitpid(pid_, &raw, block ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  // 0 means still running and -1 that there is nothing to reap; both leave status_ empty.
  if (got != pid_) return;
  ExitStatus status;
  status.exited = WIFEXITED(raw);
  if (status.exited) status.code = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) status.signal = WTERMSIG(raw);
  status_ = status;
}

Cell PtyTerminal::CellAt(int row, int column) const {
  VTermScreenCell raw{};
  Cell cell;
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return cell;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
  // 0 marks a blank cell and -1 the right half of a wide glyph. Both stay a space, which keeps one
  // glyph per column.
  if (raw.chars[0] != 0 && raw.chars[0] != static_cast<uint32_t>(-1)) cell.ch = raw.chars[0];
  cell.text = utf8::Encode(cell.ch);
  cell.fg = ColourIndex(raw.fg, true);
  cell.bg = ColourIndex(raw.bg, false);
  cell.bold = raw.attrs.bold;
  cell.blink = raw.attrs.blink;
  cell.reverse = raw.attrs.reverse;
  cell.underline = raw.attrs.underline != 0;
  return cell;
}

Cell PtyTerminal::Pen() const {
  VTermState* state = vterm_obtain_state(vt_);
  VTermValue value{};
  Cell pen;
  // The same text CellAt gives a blank cell, so that the pen can be compared with cells on the
  // screen.
  pen.text = " ";
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  pen.fg = ColourIndex(value.color, true);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  pen.bg = ColourIndex(value.color, false);
  vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &value);
  pen.bold = value.boolean;
  vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &value);
  pen.blink = value.boolean;
  vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &value);
  pen.reverse = value.boolean;
  vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &value);
  pen.underline = value.number != 0;
  return pen;
}

ScreenShot PtyTerminal::Snapshot() const {
  ScreenShot shot;
  shot.rows = rows_;
  shot.columns = columns_;
  shot.cells.reserve(static_cast<std::size_t>(rows_ * columns_));
  for (int row = 1; row <= rows_; ++row)
    for (int column = 1; column <= columns_; ++column) shot.cells.push_back(CellAt(row, column));
  return shot;
}

std::string PtyTerminal::RowText(int row) const {
  std::string out;
  for (int column = 1; column <= columns_; ++column) out += CellAt(row, column).text;
  return out;
}

std::string PtyTerminal::ScreenText() const { return Snapshot().Text(); }

int PtyTerminal::FindRow(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row)
    if (RowText(row).find(text) != std::string::npos) return row;
  return 0;
}

// The encoding follows the modes the program has set: the Up key, for example, changes its
// sequence in application cursor mode.
void PtyTerminal::PressKey(VTermKey key, VTermModifier mod) { vterm_keyboard_key(vt_, key, mod); }

void PtyTerminal::TypeChar(char32_t ch, VTermModifier mod) {
  vterm_keyboard_unichar(vt_, static_cast<uint32_t>(ch), mod);
}

void PtyTerminal::TypeText(std::string_view ascii) {
  // Without the cast a byte above 127 could turn negative and become a huge code point.
  for (char ch : ascii) TypeChar(static_cast<unsigned char>(ch));
}

void PtyTerminal::SendBytes(std::string_view bytes) { WriteAll(bytes.data(), bytes.size()); }

void PtyTerminal::SendSignal(int signal) {
  if (!status_) kill(pid_, signal);
}

void PtyTerminal::StopOutput(bool stopped) {
  const int fd = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open the pty's terminal side");
  // The stop belongs to the terminal and not to this descriptor, so it outlasts the close until
  // output is restarted.
  tcflow(fd, stopped ? TCOOFF : TCOON);
  close(fd);
}

termios PtyTerminal::Modes() const {
  termios modes{};
  const int fd = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open the pty's terminal side");
  tcgetattr(fd, &modes);
  close(fd);
  return modes;
}

void PtyTerminal::HangUp() {
  if (master_ >= 0) close(master_);
  // With master_ at -1 the destructor does not close it twice, and closed_ turns later reads and
  // writes into no-ops. The child is not reaped here.
  master_ = -1;
  closed_ = true;
}

void PtyTerminal::Resize(int rows, int columns) {
  // CellAt checks its bounds against these, so they have to change together with the emulator's
  // size.
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

}  // namespace ptyterm
