// SPDX-License-Identifier: MIT
// The terminal backend. It shows the text memory through
// one CP437 table and one attribute map, in the view that fits the
// terminal's size; the cell encoder turns what changed since the last frame
// into one buffer, sent with one write. Keys are read as bytes and cut into
// sequences by our own decoder; terminfo only tells which sequences the
// terminal's description names. Signals and resizes wake the key wait.
// While a picture is shown it takes the whole screen; afterwards every text
// cell is sent again.
#include "platform/terminal/terminal_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/closing_notes.h"
#include "platform/cp437.h"
#include "platform/descriptor.h"
#include "platform/interruptible.h"
#include "platform/pc/attrmap.h"
#include "platform/pc/console.h"
#include "platform/pc/video.h"
#include "platform/pictures/picture_cells.h"
#include "platform/printable.h"
#include "platform/program.h"
#include "platform/settings.h"
#include "platform/terminal/cell_encoder.h"
#include "platform/terminal/key_names.h"
#include "platform/terminal/key_sequences.h"
#include "platform/terminal/locale_choice.h"
#include "platform/terminal/screen_view.h"
#include "platform/terminal/screendump.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminfo.h"
#include "platform/terminal/tty_modes.h"

namespace terminal_backend {
namespace {

constexpr int kRows = 25, kColumns = 80;
constexpr char32_t kCtrlC = 3, kCtrlZ = 26, kCtrlBackslash = 28;
using Clock = std::chrono::steady_clock;
// The cell size a sixel or kitty image assumes when the terminal does not tell.
constexpr int kDefaultCellWidth = 10, kDefaultCellHeight = 20;
// Picture symbols are white ink on black.
constexpr uint8_t kPictureAttr = 0x0F;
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
      : depth_(depth), utf8_(utf8), paced_(paced), mouse_(mouse), decoder_(utf8, EscapeWaitMs()) {
    terminfo::DescribeKeys(decoder_);
    const auto [rows, columns] = TerminalSize();
    encoder_ = cell_encoder::Encoder(terminfo::EncoderCapabilities(colours, utf8), rows, columns);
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
      ApplyResize();
    }
    const int rows = encoder_.Rows(), columns = encoder_.Columns();
    cursorRow_ = -1;
    if (picture_ != nullptr) {
      if (!ChangeView(screen_view::ChooseForPicture(rows, columns))) return Send(false);
      if (!pictureDrawn_) DrawPicture();
      return;
    }
    const uint8_t* memory = video::ShownMemory();
    const int cursorRow = video::CursorVisible() ? console::CursorScreenRow() : 0;
    if (!ChangeView(screen_view::Choose(rows, columns, memory, cursorRow))) return Send(false);
    const int skipped = view_.firstRow - 1;
    for (int row = 0; row < view_.rows; ++row)
      for (int column = 0; column < kColumns; ++column) {
        const int i = (skipped + row) * kColumns + column;
        const uint8_t ch = memory[i * 2], attr = memory[i * 2 + 1];
        encoder_.Put(view_.top + row, view_.left + column, Glyph(ch), StyleOf(attr));
      }
    // The terminal's cursor stands on the PC's, which the screens put on
    // their focus, hidden or not, wherever the view shows that row.
    const int focusRow = console::CursorScreenRow() - view_.firstRow;
    if (focusRow >= 0 && focusRow < view_.rows) cursorRow_ = view_.top + focusRow;
    cursorColumn_ = view_.left + console::CursorScreenColumn() - 1;
    Send(cursorRow != 0);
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

  // Symbols need a UTF-8 locale; a terminal with real pixels does not. The
  // picture library is asked only when there is a picture to show.
  bool ShowPicture(const picture::Picture& picture) override {
    if (!picture_cells::Available()) {  // no picture library installed: no title picture, as without its font
      closing_notes::Add("cardolog: no title screen: cannot load the picture library " +
                         printable::Escaped(picture_cells::WhyUnavailable()));
      return false;
    }
    pixels_ = picture_cells::DetectPixels(environ);
    if (!utf8_ && pixels_ == picture_cells::Pixels::None) return false;
    picture_ = &picture;
    pictureDrawn_ = false;
    return true;
  }

  void EndPicture() override {
    if (picture_ == nullptr) return;
    if (pictureDrawn_) WriteOut(picture_cells::PixelErase(pixels_));
    picture_ = nullptr;
    ForgetShown();
  }

  void Shutdown() override {
    // The terminal given back at a suspension is the user's (maybe the
    // shell's, with the program in the background): it is left alone.
    terminal_output::Leaving(kLeavingBudget, givenBack_ ? -1 : STDOUT_FILENO);
    if (givenBack_) {
      signals::IgnoreBackgroundOutputStops();
      return;
    }
    EndPicture();
    // The program may end without waiting for a key, the one point at which
    // the last frame is otherwise sure to be shown.
    Present();
    Leave();
    // A 24-row terminal gets the rows it showed, so that none scrolls away.
    const bool partial = viewKnown_ && view_.fits && view_.rows < kRows;
    const bool wraps = terminfo::Flag("am") && !terminfo::Flag("xenl") && encoder_.Columns() == kColumns;
    const std::string dump = screendump::Render(video::ShownMemory(), depth_, utf8_, partial ? view_.firstRow : 1,
                                                partial ? view_.rows : kRows, wraps);
    // Without an alternate screen the last frame left the cursor anywhere on its row.
    WriteOut("\r" + dump);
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
    encoder_.Forget();
  }

  void Leave() {
    WriteOut(kPasteOff + (mouse_ ? "\x1b[?1006l\x1b[?1000l" : "") + terminfo::Output("sgr0") +
             terminfo::Output("cnorm") + terminfo::Output("rmkx") + terminfo::Output("rmcup"));
    tty_modes::Restore();
  }

  static std::pair<int, int> TerminalSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      return {size.ws_row, size.ws_col};
    const int lines = terminfo::Number("lines"), columns = terminfo::Number("cols");
    return {lines > 0 ? lines : kRows, columns > 0 ? columns : kColumns};
  }

  void ApplyResize() {
    const auto [rows, columns] = TerminalSize();
    encoder_.Resize(rows, columns);
    ForgetShown();
  }

  void ForgetShown() {
    encoder_.Forget();
    pictureDrawn_ = false;
    viewKnown_ = false;
  }

  // A frame cut short leaves the terminal's cells unknown.
  void Send(bool cursorVisible) {
    if (!WriteOut(encoder_.Frame(cursorRow_, cursorColumn_, cursorVisible))) encoder_.Forget();
  }

  // Takes the view; a new one starts from a black terminal. False when the
  // terminal is too small, after the notice that says so.
  bool ChangeView(const screen_view::View& view) {
    if (viewKnown_ && view == view_) return view.fits;
    view_ = view;
    viewKnown_ = true;
    pictureDrawn_ = false;
    const cell_encoder::Style black = StyleOf(0x00);
    for (int row = 0; row < encoder_.Rows(); ++row)
      for (int column = 0; column < encoder_.Columns(); ++column) encoder_.Put(row, column, U' ', black);
    if (!view.fits) ShowTooSmall();
    return view.fits;
  }

  // Symbols are cells like text. Pixels go straight to the terminal after
  // the cells have been blanked, which also lets the blank cells erase the
  // image later on terminals that draw images into the cells.
  void DrawPicture() {
    if (pixels_ == picture_cells::Pixels::None) {
      const picture_cells::Symbols symbols =
          picture_cells::ToSymbols(*picture_, view_.rows, picture_cells::ChooseSymbolSet(environ));
      const cell_encoder::Style ink = StyleOf(kPictureAttr);
      for (int row = 0; row < view_.rows; ++row)
        for (int column = 0; column < kColumns; ++column)
          encoder_.Put(view_.top + row, view_.left + column, symbols[row * kColumns + column], ink);
      Send(false);
    } else {
      Send(false);
      winsize size{};
      int cellWidth = kDefaultCellWidth, cellHeight = kDefaultCellHeight;
      if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0 &&
          size.ws_col > 0 && size.ws_row > 0) {
        cellWidth = size.ws_xpixel / size.ws_col;
        cellHeight = size.ws_ypixel / size.ws_row;
      }
      WriteOut(picture_cells::PixelImage(*picture_, environ, view_.rows, cellWidth, cellHeight, view_.top, view_.left));
      // The image moved the cursor and may have changed the style.
      encoder_.ForgetCursor();
    }
    pictureDrawn_ = true;
  }

  void ShowTooSmall() {
    const std::vector<std::string> lines = screen_view::TooSmallNotice(encoder_.Rows(), encoder_.Columns());
    const cell_encoder::Style plain = StyleOf(0x07);
    for (std::size_t i = 0; i < lines.size(); ++i)
      for (std::size_t j = 0; j < lines[i].size(); ++j)
        encoder_.Put(static_cast<int>(i), static_cast<int>(j), static_cast<unsigned char>(lines[i][j]), plain);
  }

  bool TooSmall() const { return viewKnown_ && !view_.fits; }

  // Keys go only to a screen the user can see: while the notice is shown they
  // are dropped, unless the terminal has grown meanwhile and the program, busy,
  // has not yet taken the new size. Such a key was typed at a size that shows
  // the screen, and it is kept for the redraw that follows.
  bool DropsKeys() const {
    if (!TooSmall()) return false;
    if (!signals::ResizePending()) return true;
    const auto [rows, columns] = TerminalSize();
    return !screen_view::ChooseForPicture(rows, columns).fits;
  }

  char32_t Glyph(uint8_t ch) const {
    return utf8_ ? cp437::ToUnicode(ch) : static_cast<char32_t>(static_cast<unsigned char>(cp437::ToAscii(ch)));
  }

  cell_encoder::Style StyleOf(uint8_t attr) const { return cell_encoder::StyleOf(attrmap::Map(attr, depth_)); }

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
        if (DropsKeys()) continue;
        if (event.softLineEnd) {
          keyboard::PushSoftLineEnd();
          pushed = true;
        } else if (auto key = key_names::FromChar(event.ch)) {
          keyboard::Push(*key);
          pushed = true;
        }
      } else if (event.kind == key_sequences::Event::Kind::Key) {
        if (DropsKeys()) continue;
        keyboard::Push(event.key);
        pushed = true;
      } else if (mouse_ && !DropsKeys()) {
        if (auto click = OnScreen(event.mouse)) {
          keyboard::PushMouse(*click);
          pushed = true;
        }
      }
    }
    return pushed;
  }

  // A report at a terminal cell, as a cell of the screen through the view;
  // nothing for the margin of a larger terminal or a row the view hides.
  std::optional<keyboard::MouseEvent> OnScreen(const key_sequences::MouseReport& report) const {
    if (!viewKnown_ || report.motion) return std::nullopt;
    const auto cell = screen_view::ScreenCellAt(view_, report.row, report.column);
    if (!cell) return std::nullopt;
    return keyboard::MouseEvent{cell->first, cell->second, report.button, report.press};
  }

  attrmap::Depth depth_;
  bool utf8_;
  bool paced_;
  bool mouse_;
  picture_cells::Pixels pixels_ = picture_cells::Pixels::None;
  const picture::Picture* picture_ = nullptr;  // shown instead of the text memory while set
  bool pictureDrawn_ = false;
  screen_view::View view_{};
  bool viewKnown_ = false;  // false: the terminal shows nothing of ours yet
  cell_encoder::Encoder encoder_;
  int cursorRow_ = 0, cursorColumn_ = 0;
  key_sequences::Decoder decoder_;
  Clock::time_point lastBytes_{};
  // How long the program has waited for input in all: bytes that were there
  // when it came to read, however busy it was before, came in one burst.
  Clock::duration waited_{};
  bool suspendTyped_ = false;
  bool givenBack_ = false;  // suspended: the terminal is in the user's modes, not ours
};

// The terminal type to suggest when TERM names none the database knows.
constexpr const char* kTryTerm = "xterm-256color";

bool NoColourWanted() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

attrmap::Depth ChooseDepth(int colours) {
  if (NoColourWanted()) return attrmap::Depth::Mono;
  if (colours >= 16) return attrmap::Depth::Sixteen;
  if (colours >= 8) return attrmap::Depth::Eight;
  return attrmap::Depth::Mono;
}

}  // namespace

std::optional<std::string> Start(void (*resetServices)(bool monochrome)) {
  // Signals and raw mode come first, so that no key typed while the rest
  // starts can stop or kill the program with the terminal half set.
  if (!signals::Install()) return std::string("cannot create a pipe");
  tty_modes::MakeRaw();
  const locale_choice::Choice locale = locale_choice::Take();
  const std::string term = std::getenv("TERM") ? std::getenv("TERM") : "";
  const terminfo::Entry entry = terminfo::Setup(STDOUT_FILENO);
  if (entry != terminfo::Entry::Found) {
    tty_modes::Restore();
    if (entry == terminfo::Entry::Unusable) return "cannot use this terminal (TERM=" + term + ")";
    if (term.empty()) return "TERM is not set; set it to the terminal's type, such as TERM=" + std::string(kTryTerm);
    return "TERM=" + term + " is not in the terminfo database; install its entry or try TERM=" + kTryTerm;
  }
  // Without cursor addressing no screen can be drawn.
  if (terminfo::String("cup").empty()) {
    tty_modes::Restore();
    return "cannot use this terminal (TERM=" + term + "): it cannot move the cursor";
  }
  const int colours = terminfo::Number("colors");
  const attrmap::Depth depth = ChooseDepth(colours);
  resetServices(depth == attrmap::Depth::Mono);
  if (!locale.note.empty()) closing_notes::Add(locale.note);
  interruptible::Watch(signals::WakeFd(), STDIN_FILENO);
  const int shownColours = depth == attrmap::Depth::Mono ? 0 : colours;
  backend::Install(std::make_unique<TerminalBackend>(depth, shownColours, locale.utf8, settings::On("CARDOLOG_PACING"),
                                                    settings::On("CARDOLOG_MOUSE")));
  return std::nullopt;
}

void Stop() { backend::Current().Shutdown(); }

void SayOnLeaving(std::string_view text) { terminal_output::Write(STDERR_FILENO, text); }

}  // namespace terminal_backend
