// SPDX-License-Identifier: MIT
// A program running in a pseudo-terminal, with libvterm as the terminal that
// the user would have. Rows and columns count from 1, as the program's own
// screen coordinates do. Every wait has a timeout and the destructor kills a
// child that is still running, so a misbehaving program fails a test instead
// of hanging it.
#pragma once
#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ptyterm {

// How long a wait gives the program by default: a wait ends as soon as its
// condition holds, so this only bounds a test that fails, and it is generous
// enough for a machine whose every core is busy (and a sanitizer build).
constexpr int kDeadlineMs = 30000;

struct Options {
  std::string program;
  std::vector<std::string> args;
  // Set in the child's environment on top of this process's own; an empty
  // value still sets the variable.
  std::vector<std::pair<std::string, std::string>> env;
  // Removed from the child's environment. LINES and COLUMNS always are: they
  // would override the window size.
  std::vector<std::string> unset;
  std::string workdir;  // empty: this process's working directory
  // Empty: stderr is the terminal, as for a user. Otherwise stderr goes to
  // this file (created, or emptied), so that a test can read its bytes.
  std::string stderrFile;
  int rows = 25;
  int columns = 80;
  // Keeps every byte the program sends, for Output().
  bool keepOutput = false;
};

struct Cell {
  char32_t ch = U' ';  // an empty cell reads as a space
  std::string text;    // ch as UTF-8
  int fg = -1;         // palette index; -1 the terminal's default colour
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool operator==(const Cell&) const = default;
};

// A copy of the terminal's cells at one moment.
struct ScreenShot {
  int rows = 0;
  int columns = 0;
  std::vector<Cell> cells;  // row after row

  const Cell& CellAt(int row, int column) const;
  std::string RowText(int row) const;
  std::string Text() const;
  int FindRow(std::string_view text) const;  // the first row holding text, or 0
};

struct ExitStatus {
  bool exited = false;  // ended through exit(); code is valid
  int code = 0;
  int signal = 0;       // killed by this signal when !exited
};

class PtyTerminal {
 public:
  // Starts the program; throws std::runtime_error when forkpty fails.
  explicit PtyTerminal(const Options& options);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Feeds the program's output to the terminal until nothing has come for
  // quietMs (true), or until timeoutMs has passed or the program closed the
  // terminal (false).
  bool PumpUntilQuiet(int quietMs = 50, int timeoutMs = kDeadlineMs);
  // Pumps until the text shows on one row of the screen.
  bool WaitForText(std::string_view text, int timeoutMs = kDeadlineMs);
  // Pumps until the program has ended and the terminal has all it wrote.
  std::optional<ExitStatus> WaitForExit(int timeoutMs = kDeadlineMs);

  // Pumps until the program has read every byte sent to it, for keys that
  // should have no visible effect.
  bool WaitForInputTaken(int timeoutMs = kDeadlineMs);
  // Pumps until the program waits with nothing left to do: every key read,
  // everything it wrote read here, and the process asleep. A screen looked
  // at then is the whole of what the program drew, however slow the machine.
  // Not for a program that sleeps while it works (the display's pace).
  bool WaitUntilIdle(int timeoutMs = kDeadlineMs);
  // Pumps until done() holds, checking it after every read.
  bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kDeadlineMs);
  // Waits for the program's end without reading anything it sends, as a
  // terminal that has stopped reading; the moment the end was seen goes to
  // *when. Pumping afterwards gives the terminal what the program sent.
  std::optional<ExitStatus> WaitForExitUnread(std::chrono::steady_clock::time_point* when,
                                              int timeoutMs = kDeadlineMs);
  // Whether the pty takes no more output now: its buffer is full or its
  // output stopped.
  bool OutputFull() const;
  // Whether the program sleeps in a wait with every key sent to it read.
  bool AsleepWithKeysRead() const { return ProcessState() == 'S' && !InputWaiting(); }

  // The screen that shows now: the alternate screen while the program has it.
  Cell CellAt(int row, int column) const;
  // The row as UTF-8, trailing blanks kept: one glyph per column.
  std::string RowText(int row) const;
  // All rows joined by newlines, for failure messages.
  std::string ScreenText() const;
  // The first row (from 1) that contains text, or 0.
  int FindRow(std::string_view text) const;
  ScreenShot Snapshot() const;
  // The alternate screen as it was just before the program last left it.
  const std::optional<ScreenShot>& AltScreenAtLeave() const { return altAtLeave_; }
  bool OnAltScreen() const { return altScreen_; }
  bool CursorVisible() const { return cursorVisible_; }
  // Whether the program has asked the terminal for mouse reports now, and ever.
  bool MouseReports() const { return mouseReports_; }
  bool MouseEverOn() const { return mouseEverOn_; }
  // Whether the program has asked for bracketed paste now.
  bool BracketedPaste() const { return bracketedPaste_; }
  // A mouse report in the SGR form (what xterm sends in mode 1006), for a
  // cell from 1: button 0 left, 2 right, 64/65 the wheel.
  void Click(int row, int column, int button = 0, bool press = true);
  // The cursor's row and column, from 1.
  std::pair<int, int> CursorPosition() const;
  // The style the terminal would give the next glyph written (its pen), as a
  // blank cell in it.
  Cell Pen() const;

  void PressKey(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
  void PressFunctionKey(int n) { PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(n))); }
  void TypeChar(char32_t ch, VTermModifier mod = VTERM_MOD_NONE);
  void TypeText(std::string_view ascii);
  // Bytes as they are, past the keyboard encoder.
  void SendBytes(std::string_view bytes);
  void SendSignal(int signal);
  // Closes the master side, as when the user closes the terminal window.
  void HangUp();
  // Resizes the terminal and the pty; the kernel sends the program SIGWINCH.
  void Resize(int rows, int columns);
  // Stops or restarts the pty's output (tcflow), as a paused terminal, a
  // terminal in copy mode or a stalled link does: the program's writes then
  // block once the pty's buffer is full.
  void StopOutput(bool stopped);
  // The pty's modes as the program left them.
  termios Modes() const;

  pid_t Pid() const { return pid_; }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // Bytes the program has sent to the terminal so far.
  std::size_t BytesReceived() const { return bytesReceived_; }
  // Every byte received, when the options asked to keep them.
  const std::string& Output() const { return output_; }
  bool Closed() const { return closed_; }

 private:
  static void OnOutput(const char* bytes, size_t len, void* user);
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
  void Feed(const char* bytes, std::size_t len);
  // Reads whatever the program sent within waitMs; false once it closed the pty.
  bool ReadOnce(int waitMs);
  void Reap(bool block);
  char ProcessState() const;
  bool InputWaiting() const;
  void WriteAll(const char* bytes, std::size_t len);

  int master_ = -1;
  std::string slavePath_;
  pid_t pid_ = -1;
  int rows_;
  int columns_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::size_t bytesReceived_ = 0;
  bool closed_ = false;
  std::optional<ExitStatus> status_;
  bool altScreen_ = false;
  bool cursorVisible_ = true;
  bool mouseReports_ = false;
  bool mouseEverOn_ = false;
  bool bracketedPaste_ = false;
  std::optional<ScreenShot> altAtLeave_;
  std::string fedTail_;
  bool keepOutput_ = false;
  std::string output_;  // the last bytes fed, to find a leave sequence split by reads
};

}  // namespace ptyterm
