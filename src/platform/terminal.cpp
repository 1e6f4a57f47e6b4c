// SPDX-License-Identifier: MIT
// The terminal backend: the only file that knows curses. It shows the text
// memory through one CP437 table and one attribute map, sends only the cells
// that changed since the last frame, decodes keys by table, and turns
// signals and resizes into wake-ups of the key wait. While a picture is
// shown it takes the whole screen; afterwards every text cell is sent again.
#include "platform/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/attrmap.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/heap.h"
#include "platform/keydecode.h"
#include "platform/picture_cells.h"
#include "platform/program.h"
#include "platform/screendump.h"
#include "platform/services.h"
#include "platform/video.h"

namespace terminal {
namespace {

constexpr int kRows = 25, kColumns = 80;
constexpr int kAltWaitMs = 30;
// The cell size a sixel or kitty image assumes when the terminal does not tell.
constexpr int kDefaultCellWidth = 10, kDefaultCellHeight = 20;
// Picture symbols are white ink on black.
constexpr uint8_t kPictureAttr = 0x0F;

int wake_pipe[2] = {-1, -1};
volatile std::sig_atomic_t resized = 0;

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

void InstallSignals() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnEndSignal;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  action.sa_handler = OnResize;
  sigaction(SIGWINCH, &action, nullptr);
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
}

class TerminalBackend : public platform::Backend {
 public:
  TerminalBackend(SCREEN* screen, attrmap::Depth depth, bool utf8, bool paced)
      : screen_(screen), depth_(depth), utf8_(utf8), paced_(paced), pixels_(picture_cells::DetectPixels(environ)) {
    shown_.fill(-1);
  }

  void Present() override {
    if (resized) ApplyResize();
    if (LINES < kRows || COLS < kColumns) {
      ShowTooSmall();
      return;
    }
    if (picture_ != nullptr) {
      if (!pictureDrawn_) DrawPicture();
      return;
    }
    const uint8_t* memory = video::ShownMemory();
    for (int i = 0; i < kRows * kColumns; ++i) {
      const int cell = memory[i * 2] | (memory[i * 2 + 1] << 8);
      if (shown_[i] == cell) continue;
      shown_[i] = cell;
      DrawCell(i / kColumns, i % kColumns, memory[i * 2], memory[i * 2 + 1]);
    }
    if (video::CursorVisible()) {
      move(console::CursorScreenRow() - 1, console::CursorScreenColumn() - 1);
      curs_set(1);
    } else {
      curs_set(0);
    }
    refresh();
  }

  void FetchKeys(bool wait) override {
    bool got = false;
    do {
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
      const int ready = poll(fds, 2, wait ? -1 : 0);
      program::CheckSignals();
      if (ready < 0) continue;
      if (fds[1].revents & POLLIN) {
        char drain[64];
        while (read(wake_pipe[0], drain, sizeof drain) > 0) {
        }
        program::CheckSignals();
        if (resized) Present();
      }
      if (fds[0].revents & (POLLHUP | POLLERR)) {
        program::NoteSignal(SIGHUP);
        program::CheckSignals();
      }
      if (fds[0].revents & POLLIN) got = ReadAvailable() || got;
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
    delscreen(screen_);
    const std::string dump = screendump::Render(video::ShownMemory(), depth_, utf8_);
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
    clearok(curscr, TRUE);
  }

  // Symbols go through curses like text. Pixels go straight to the terminal
  // after curses has blanked the screen, which also lets the blank cells
  // erase the image later on terminals that draw images into the cells.
  void DrawPicture() {
    curs_set(0);
    if (pixels_ == picture_cells::Pixels::None) {
      const picture_cells::Symbols symbols =
          picture_cells::ToSymbols(*picture_, kRows, picture_cells::ChooseSymbolSet(environ));
      for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
          DrawGlyph(row, column, static_cast<wchar_t>(symbols[row * kColumns + column]), kPictureAttr);
      refresh();
    } else {
      for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) DrawGlyph(row, column, L' ', 0x00);
      move(0, 0);
      refresh();
      winsize size{};
      int cellWidth = kDefaultCellWidth, cellHeight = kDefaultCellHeight;
      if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0 &&
          size.ws_col > 0 && size.ws_row > 0) {
        cellWidth = size.ws_xpixel / size.ws_col;
        cellHeight = size.ws_ypixel / size.ws_row;
      }
      WriteRaw("\x1b[H" + picture_cells::PixelImage(*picture_, environ, kRows, cellWidth, cellHeight));
    }
    pictureDrawn_ = true;
  }

  static void WriteRaw(const std::string& bytes) {
    if (bytes.empty()) return;
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
  }

  void ShowTooSmall() {
    erase();
    curs_set(0);
    char text[96];
    std::snprintf(text, sizeof text, "CARDOLOG needs a terminal of 80 x 25. This one is %d x %d.", COLS,
                  LINES);
    mvaddnstr(0, 0, text, COLS);
    refresh();
    shown_.fill(-1);
  }

  bool TooSmall() const { return LINES < kRows || COLS < kColumns; }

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

  void PushChar(char32_t ch) {
    if (ch == 3) {  // Ctrl+C: the terminal is raw, so the interrupt comes as a key
      program::NoteSignal(SIGINT);
      program::CheckSignals();
    }
    if (TooSmall()) return;
    if (auto key = keydecode::FromChar(ch)) keyboard::Push(*key);
  }

  void PushNamed(int code) {
    // The library's own echo of the resizeterm() that the resize signal led to.
    if (code == KEY_RESIZE) return;
    if (TooSmall()) return;
    const char* name = keyname(code);
    if (name == nullptr) return;
    if (auto key = keydecode::FromKeyName(name)) keyboard::Push(*key);
  }

  // Esc alone, or Alt with the key that follows it at once.
  void PushEscape() {
    wtimeout(stdscr, kAltWaitMs);
    wint_t next = 0;
    const int r = wget_wch(stdscr, &next);
    nodelay(stdscr, TRUE);
    if (r == OK) {
      if (auto alt = keydecode::FromAltChar(static_cast<char32_t>(next)); alt && !TooSmall()) {
        keyboard::Push(*alt);
        return;
      }
      PushChar(27);
      PushChar(static_cast<char32_t>(next));
    } else if (r == KEY_CODE_YES) {
      PushChar(27);
      PushNamed(static_cast<int>(next));
    } else {
      PushChar(27);
    }
  }

  bool ReadAvailable() {
    nodelay(stdscr, TRUE);
    bool got = false;
    for (;;) {
      wint_t ch = 0;
      const int r = wget_wch(stdscr, &ch);
      if (r == ERR) break;
      got = true;
      if (r == KEY_CODE_YES) {
        PushNamed(static_cast<int>(ch));
      } else if (ch == 27) {
        PushEscape();
      } else {
        PushChar(static_cast<char32_t>(ch));
      }
    }
    return got;
  }

  SCREEN* screen_;
  attrmap::Depth depth_;
  bool utf8_;
  bool paced_;
  picture_cells::Pixels pixels_;
  const graphics::Picture* picture_ = nullptr;  // shown instead of the text memory while set
  bool pictureDrawn_ = false;
  std::array<int, kRows * kColumns> shown_{};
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
  std::setlocale(LC_ALL, "");
  if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return std::string("cannot create a pipe");
  InstallSignals();  // before curses, which then leaves SIGWINCH to us
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) return std::string("cannot use this terminal (TERM=") + (std::getenv("TERM") ? std::getenv("TERM") : "") + ")";
  set_term(screen);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  const attrmap::Depth depth = ChooseDepth();
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  platform::ResetServices(depth == attrmap::Depth::Mono, heap::kDefaultBudget);
  platform::InstallBackend(std::make_unique<TerminalBackend>(screen, depth, utf8, PacingWanted()));
  return std::nullopt;
}

void Stop() { platform::CurrentBackend().Shutdown(); }

}  // namespace terminal
