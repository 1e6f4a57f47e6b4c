// SPDX-License-Identifier: MIT
// The terminal backend: the only file that knows curses. It shows the text
// memory through one CP437 table and one attribute map, in the view that fits
// the terminal's size, sends only the cells that changed since the last
// frame, and turns signals and resizes into wake-ups of the key wait. Keys
// are read as bytes and cut into sequences by our own decoder; curses only
// tells which sequences the terminal's description names. While a picture
// is shown it takes the whole screen; afterwards every text cell is sent again.
#include "platform/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/attrmap.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/heap.h"
#include "platform/interruptible.h"
#include "platform/key_sequences.h"
#include "platform/keydecode.h"
#include "platform/picture_cells.h"
#include "platform/program.h"
#include "platform/screen_view.h"
#include "platform/screendump.h"
#include "platform/services.h"
#include "platform/video.h"

namespace terminal {
namespace {

constexpr int kRows = 25, kColumns = 80;
constexpr char32_t kCtrlC = 3, kCtrlZ = 26, kCtrlBackslash = 28;
using Clock = std::chrono::steady_clock;
// The cell size a sixel or kitty image assumes when the terminal does not tell.
constexpr int kDefaultCellWidth = 10, kDefaultCellHeight = 20;
// Picture symbols are white ink on black.
constexpr uint8_t kPictureAttr = 0x0F;

int wake_pipe[2] = {-1, -1};
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t suspend_asked = 0;
// The terminal's modes as the user had them, given back at the end and while
// the program is suspended.
termios user_modes{};
bool have_user_modes = false;

void OnEndSignal(int signal) {
  program::NoteSignal(signal);
  const char byte = 1;
  [[maybe_unused]] ssize_t n = write(wake_pipe[1], &byte, 1);
}

void OnResize(int) {
  resized = 1;
  const char byte = 1;
  [[maybe_unused]] ssize_t n = write(wake_pipe[1], &byte, 1);
}

void OnSuspend(int) {
  suspend_asked = 1;
  const char byte = 1;
  [[maybe_unused]] ssize_t n = write(wake_pipe[1], &byte, 1);
}

// No SA_RESTART: a system call that a signal interrupts returns EINTR, so
// that no call blocks on past an end signal.
void InstallSignals() {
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
}

// No echo, no line editing, no signals from keys: from the first moment on a
// key typed is a key the program reads, and Ctrl+C, Ctrl+Z and Ctrl+\ are
// handled as keys.
void MakeRaw() {
  if (tcgetattr(STDIN_FILENO, &user_modes) != 0) return;
  have_user_modes = true;
  termios raw = user_modes;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
  raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | ISTRIP));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

void RestoreUserModes() {
  if (have_user_modes) tcsetattr(STDIN_FILENO, TCSADRAIN, &user_modes);
}

void WriteCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
  std::fputs(value, stdout);
  std::fflush(stdout);
}

bool HasCapability(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

class TerminalBackend : public platform::Backend {
 public:
  TerminalBackend(SCREEN* screen, attrmap::Depth depth, bool utf8, bool paced)
      : screen_(screen),
        depth_(depth),
        utf8_(utf8),
        paced_(paced),
        pixels_(picture_cells::DetectPixels(environ)),
        decoder_(utf8) {
    shown_.fill(-1);
    for (std::string_view name : keydecode::CapabilityNames()) {
      const std::string capability(name);
      const char* bytes = tigetstr(capability.c_str());
      if (bytes == nullptr || bytes == reinterpret_cast<const char*>(-1)) continue;
      if (auto key = keydecode::FromCapability(name)) decoder_.AddSequence(bytes, *key);
    }
  }

  void Present() override {
    if (resized) ApplyResize();
    if (picture_ != nullptr) {
      if (!ChangeView(screen_view::ChooseForPicture(LINES, COLS))) return;
      if (!pictureDrawn_) DrawPicture();
      return;
    }
    const uint8_t* memory = video::ShownMemory();
    const int cursorRow = video::CursorVisible() ? console::CursorScreenRow() : 0;
    if (!ChangeView(screen_view::Choose(LINES, COLS, memory, cursorRow))) return;
    const int skipped = view_.firstRow - 1;
    for (int i = skipped * kColumns; i < (skipped + view_.rows) * kColumns; ++i) {
      const int cell = memory[i * 2] | (memory[i * 2 + 1] << 8);
      if (shown_[i] == cell) continue;
      shown_[i] = cell;
      DrawCell(view_.top + i / kColumns - skipped, view_.left + i % kColumns, memory[i * 2], memory[i * 2 + 1]);
    }
    if (cursorRow != 0) {
      move(view_.top + cursorRow - view_.firstRow, view_.left + console::CursorScreenColumn() - 1);
      curs_set(1);
    } else {
      curs_set(0);
    }
    refresh();
  }

  void FetchKeys(bool wait) override {
    bool got = false;
    do {
      int timeout = wait ? -1 : 0;
      if (decoder_.Pending()) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastBytes_).count();
        const int left = decoder_.WaitMs() - static_cast<int>(waited);
        if (left <= 0) {
          std::vector<keyseq::Event> events;
          decoder_.Settle(events);
          got = Dispatch(events) || got;
          continue;
        }
        if (wait) timeout = left;
      }
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
      const int ready = poll(fds, 2, timeout);
      program::CheckSignals();
      if (ready < 0) continue;
      if (fds[1].revents & POLLIN) {
        char drain[64];
        while (read(wake_pipe[0], drain, sizeof drain) > 0) {
        }
        program::CheckSignals();
        if (suspend_asked) Suspend();
        if (resized) Present();
      }
      if (fds[0].revents & POLLIN) {
        got = ReadAvailable() || got;
      } else if (fds[0].revents & (POLLHUP | POLLERR)) {
        program::NoteSignal(SIGHUP);
        program::CheckSignals();
      }
    } while (wait && !got);
  }

  void Beep() override { beep(); }
  bool Paced() const override { return paced_; }
  bool Live() const override { return true; }

  // Symbols need a UTF-8 locale; a terminal with real pixels does not.
  bool ShowPicture(const graphics::Picture& picture) override {
    if (!utf8_ && pixels_ == picture_cells::Pixels::None) return false;
    picture_ = &picture;
    pictureDrawn_ = false;
    return true;
  }

  void EndPicture() override {
    if (picture_ == nullptr) return;
    if (pictureDrawn_) WriteRaw(picture_cells::PixelErase(pixels_));
    picture_ = nullptr;
    ForgetShown();
  }

  void Shutdown() override {
    EndPicture();
    // The program may end without waiting for a key, the one point at which
    // the last frame is otherwise sure to be shown.
    Present();
    curs_set(1);
    endwin();
    WriteCapability("rmkx");
    delscreen(screen_);
    RestoreUserModes();
    // A 24-row terminal gets the rows it showed, so that none scrolls away.
    const bool partial = viewKnown_ && view_.fits && view_.rows < kRows;
    const std::string dump = screendump::Render(video::ShownMemory(), depth_, utf8_, partial ? view_.firstRow : 1,
                                                partial ? view_.rows : kRows);
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    std::fflush(stdout);
  }

 private:
  void ApplyResize() {
    resized = 0;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      resizeterm(size.ws_row, size.ws_col);
    ForgetShown();
  }

  void ForgetShown() {
    shown_.fill(-1);
    pictureDrawn_ = false;
    viewKnown_ = false;
    clearok(curscr, TRUE);
  }

  // Takes the view; a new one starts from a black terminal. False when the
  // terminal is too small, after the notice that says so.
  bool ChangeView(const screen_view::View& view) {
    if (viewKnown_ && view == view_) return view.fits;
    view_ = view;
    viewKnown_ = true;
    shown_.fill(-1);
    pictureDrawn_ = false;
    for (int row = 0; row < LINES; ++row)
      for (int column = 0; column < COLS; ++column) DrawGlyph(row, column, L' ', 0x00);
    if (!view.fits) ShowTooSmall();
    return view.fits;
  }

  // Symbols go through curses like text. Pixels go straight to the terminal
  // after curses has blanked the screen, which also lets the blank cells
  // erase the image later on terminals that draw images into the cells.
  void DrawPicture() {
    curs_set(0);
    if (pixels_ == picture_cells::Pixels::None) {
      const picture_cells::Symbols symbols =
          picture_cells::ToSymbols(*picture_, view_.rows, picture_cells::ChooseSymbolSet(environ));
      for (int row = 0; row < view_.rows; ++row)
        for (int column = 0; column < kColumns; ++column)
          DrawGlyph(view_.top + row, view_.left + column, static_cast<wchar_t>(symbols[row * kColumns + column]),
                    kPictureAttr);
      refresh();
    } else {
      move(0, 0);
      refresh();
      winsize size{};
      int cellWidth = kDefaultCellWidth, cellHeight = kDefaultCellHeight;
      if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0 &&
          size.ws_col > 0 && size.ws_row > 0) {
        cellWidth = size.ws_xpixel / size.ws_col;
        cellHeight = size.ws_ypixel / size.ws_row;
      }
      WriteRaw(picture_cells::PixelImage(*picture_, environ, view_.rows, cellWidth, cellHeight, view_.top, view_.left));
    }
    pictureDrawn_ = true;
  }

  static void WriteRaw(const std::string& bytes) {
    if (bytes.empty()) return;
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
  }

  void ShowTooSmall() {
    curs_set(0);
    const std::vector<std::string> lines = screen_view::TooSmallNotice(LINES, COLS);
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < LINES; ++i)
      mvaddnstr(static_cast<int>(i), 0, lines[i].c_str(), COLS);
    refresh();
  }

  bool TooSmall() const { return viewKnown_ && !view_.fits; }

  void DrawCell(int row, int column, uint8_t ch, uint8_t attr) {
    DrawGlyph(row, column,
              utf8_ ? static_cast<wchar_t>(cp437::ToUnicode(ch)) : static_cast<wchar_t>(cp437::ToAscii(ch)), attr);
  }

  void DrawGlyph(int row, int column, wchar_t ch, uint8_t attr) {
    const attrmap::TermAttr a = attrmap::Map(attr, depth_);
    attr_t flags = A_NORMAL;
    if (a.bold) flags |= A_BOLD;
    if (a.blink) flags |= A_BLINK;
    if (a.underline) flags |= A_UNDERLINE;
    if (a.reverse) flags |= A_REVERSE;
    if (a.invisible) flags |= A_INVIS;
    short pair = 0;
    if (depth_ == attrmap::Depth::Sixteen) pair = static_cast<short>(1 + a.fg + 16 * a.bg);
    if (depth_ == attrmap::Depth::Eight) pair = static_cast<short>(a.bg * 8 + (7 - a.fg));
    wchar_t glyph[2] = {ch, 0};
    cchar_t cell;
    setcchar(&cell, glyph, flags, pair, nullptr);
    mvadd_wch(row, column, &cell);
  }

  // Ctrl+Z: the terminal goes back to the user's modes, the program stops as
  // any job does, and on resume the whole screen is sent again.
  void Suspend() {
    suspend_asked = 0;
    endwin();
    WriteCapability("rmkx");
    RestoreUserModes();
    struct sigaction action {}, previous {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = SIG_DFL;
    sigaction(SIGTSTP, &action, &previous);
    kill(0, SIGTSTP);
    sigaction(SIGTSTP, &previous, nullptr);
    MakeRaw();
    reset_prog_mode();
    WriteCapability("smkx");
    resized = 1;
    Present();
  }

  bool ReadAvailable() {
    char bytes[4096];
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n == 0) {  // the terminal is gone
      program::NoteSignal(SIGHUP);
      program::CheckSignals();
    }
    if (n <= 0) return false;
    lastBytes_ = Clock::now();
    std::vector<keyseq::Event> events;
    decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)), events);
    return Dispatch(events);
  }

  // True when a key reached the keyboard buffer.
  bool Dispatch(const std::vector<keyseq::Event>& events) {
    bool pushed = false;
    for (const keyseq::Event& event : events) {
      if (event.kind == keyseq::Event::Kind::Char) {
        // The terminal is raw, so the keys that would send signals come as keys.
        if (event.ch == kCtrlC) program::NoteSignal(SIGINT);
        if (event.ch == kCtrlBackslash) program::NoteSignal(SIGQUIT);
        program::CheckSignals();
        if (event.ch == kCtrlZ) {
          Suspend();
          continue;
        }
        if (TooSmall()) continue;
        if (auto key = keydecode::FromChar(event.ch)) {
          keyboard::Push(*key);
          pushed = true;
        }
      } else if (event.kind == keyseq::Event::Kind::Key) {
        if (TooSmall()) continue;
        keyboard::Push(event.key);
        pushed = true;
      }
    }
    return pushed;
  }

  SCREEN* screen_;
  attrmap::Depth depth_;
  bool utf8_;
  bool paced_;
  picture_cells::Pixels pixels_;
  const graphics::Picture* picture_ = nullptr;  // shown instead of the text memory while set
  bool pictureDrawn_ = false;
  screen_view::View view_{};
  bool viewKnown_ = false;  // false: the terminal shows nothing of ours yet
  std::array<int, kRows * kColumns> shown_{};
  keyseq::Decoder decoder_;
  Clock::time_point lastBytes_{};
};

attrmap::Depth ChooseDepth() {
  if (std::getenv("NO_COLOR") != nullptr && *std::getenv("NO_COLOR") != '\0') return attrmap::Depth::Mono;
  if (!has_colors()) return attrmap::Depth::Mono;
  start_color();
  if (COLORS >= 16 && COLOR_PAIRS >= 129) {
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg) init_pair(static_cast<short>(1 + fg + 16 * bg), static_cast<short>(fg), static_cast<short>(bg));
    return attrmap::Depth::Sixteen;
  }
  if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    // Pair 0 cannot be set; it is made light grey on black, the one pair that
    // the numbering bg * 8 + (7 - fg) gives number 0.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 8; ++fg)
        if (bg * 8 + (7 - fg) != 0) init_pair(static_cast<short>(bg * 8 + (7 - fg)), static_cast<short>(fg), static_cast<short>(bg));
    return attrmap::Depth::Eight;
  }
  return attrmap::Depth::Mono;
}

bool PacingWanted() {
  const char* value = std::getenv("CARDOLOG_PACING");
  if (value == nullptr) return true;
  return !(std::strcmp(value, "off") == 0 || std::strcmp(value, "0") == 0 || std::strcmp(value, "no") == 0);
}

}  // namespace

std::optional<std::string> Start() {
  // Signals and raw mode come first, so that no key typed while the rest
  // starts can stop or kill the program with the terminal half set.
  if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return std::string("cannot create a pipe");
  InstallSignals();  // before curses, which then leaves them to us
  MakeRaw();
  std::setlocale(LC_ALL, "");
  const std::string term = std::getenv("TERM") ? std::getenv("TERM") : "";
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    RestoreUserModes();
    return "cannot use this terminal (TERM=" + term + ")";
  }
  set_term(screen);
  // Without cursor addressing no screen can be drawn.
  if (!HasCapability("cup")) {
    endwin();
    delscreen(screen);
    RestoreUserModes();
    return "cannot use this terminal (TERM=" + term + "): it cannot move the cursor";
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Application cursor and keypad modes, which the key decoder knows; curses
  // takes them back at the end.
  keypad(stdscr, TRUE);
  WriteCapability("smkx");
  curs_set(0);
  const attrmap::Depth depth = ChooseDepth();
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  platform::ResetServices(depth == attrmap::Depth::Mono, heap::kDefaultBudget);
  interruptible::Watch(wake_pipe[0], STDIN_FILENO);
  platform::InstallBackend(std::make_unique<TerminalBackend>(screen, depth, utf8, PacingWanted()));
  return std::nullopt;
}

void Stop() { platform::CurrentBackend().Shutdown(); }

}  // namespace terminal
