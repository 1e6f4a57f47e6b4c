// SPDX-License-Identifier: MIT
// The greedy encoder walks the changed cells row by row; at a changed blank
// it tries both ways, erasing and writing, each up to the move to the row's
// next changed cell, and keeps the shorter. Erasing is taken only for blanks
// without reverse or underline, whose look on every terminal is their
// background. A glyph written into the last column leaves the cursor on the
// margin waiting to wrap: from there only a carriage return or cup moves it.
#include "ideal_frame.h"

#include <vterm.h>

#include <algorithm>
#include <vector>

namespace ideal_frame {
namespace {

using ptyterm::Cell;

bool SameLook(const Cell& a, const Cell& b) {
  return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink && a.reverse == b.reverse &&
         a.underline == b.underline;
}

std::string Csi(int n, char final) { return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final; }

void Colour(std::vector<std::string>& p, int index, int base, int bright, int extended, int deflt) {
  if (index < 0) {
    p.push_back(std::to_string(deflt));
  } else if (index < 8) {
    p.push_back(std::to_string(base + index));
  } else if (index < 16) {
    p.push_back(std::to_string(bright + index - 8));
  } else {
    p.push_back(std::to_string(extended) + ";5;" + std::to_string(index));
  }
}

std::string Sgr(const std::vector<std::string>& p) {
  std::string s = "\x1b[";
  for (std::size_t i = 0; i < p.size(); ++i) s += (i ? ";" : "") + p[i];
  return s + "m";
}

// The shorter of the changed parts alone and a reset followed by what is on.
std::string SgrFromTo(const Cell& from, const Cell& to) {
  if (SameLook(from, to)) return {};
  std::vector<std::string> change, reset{"0"};
  const auto flag = [&](bool was, bool is, const char* on, const char* off) {
    if (was != is) change.push_back(is ? on : off);
    if (is) reset.push_back(on);
  };
  flag(from.bold, to.bold, "1", "22");
  flag(from.blink, to.blink, "5", "25");
  flag(from.reverse, to.reverse, "7", "27");
  flag(from.underline, to.underline, "4", "24");
  if (from.fg != to.fg) Colour(change, to.fg, 30, 90, 38, 39);
  if (to.fg >= 0) Colour(reset, to.fg, 30, 90, 38, 39);
  if (from.bg != to.bg) Colour(change, to.bg, 40, 100, 48, 49);
  if (to.bg >= 0) Colour(reset, to.bg, 40, 100, 48, 49);
  if (reset.size() == 1) reset.clear();  // ESC [ m
  const std::string a = Sgr(change), b = Sgr(reset);
  return a.size() <= b.size() ? a : b;
}

bool Erasable(const Cell& c) { return c.ch == U' ' && !c.reverse && !c.underline; }

class Encoder {
 public:
  Encoder(const Screen& before, const ptyterm::ScreenShot& after)
      : after_(&after), cur_(before.cells), rows_(after.rows), columns_(after.columns),
        row_(before.cursor.first), column_(before.cursor.second), pen_(before.pen) {}

  void Clear(const Cell& backdrop) {
    Pen(backdrop);
    out_ += "\x1b[H\x1b[2J";
    Cell blank = backdrop;
    blank.ch = U' ';
    blank.text = " ";
    std::fill(cur_.cells.begin(), cur_.cells.end(), blank);
    row_ = column_ = 1;
  }

  void Cells() {
    for (int row = 1; row <= rows_; ++row) {
      int column = 1;
      while ((column = NextChanged(row, column)) <= columns_) column = Run(row, column);
    }
  }

  void Cursor(const Screen& before, const Screen& after) {
    // Hidden or not, the cursor ends where the program asks for it: a screen
    // reader follows it.
    MoveTo(after.cursor.first, after.cursor.second);
    if (after.cursorShown != before.cursorShown) out_ += after.cursorShown ? "\x1b[?12l\x1b[?25h" : "\x1b[?25l";
  }

  const std::string& Out() const { return out_; }

 private:
  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>((row - 1) * columns_ + (column - 1));
  }
  const Cell& Want(int row, int column) const { return after_->cells[Index(row, column)]; }
  bool Changed(int row, int column) const { return !(cur_.cells[Index(row, column)] == Want(row, column)); }
  int NextChanged(int row, int column) const {
    while (column <= columns_ && !Changed(row, column)) ++column;
    return column;
  }

  void Pen(const Cell& style) {
    out_ += SgrFromTo(pen_, style);
    pen_ = style;
  }

  std::string Horizontal(int from, int to) const {
    if (to == from) return {};
    if (to == 1) return "\r";
    if (to > from) {
      std::string rewrite;  // cells shown as wanted in the pen's style, written again
      bool same = true;
      for (int c = from; same && c < to; ++c) {
        const Cell& cell = cur_.cells[Index(row_, c)];
        same = cell == Want(row_, c) && SameLook(cell, pen_);
        rewrite += cell.text;
      }
      const std::string right = Csi(to - from, 'C');
      return same && rewrite.size() < right.size() ? rewrite : right;
    }
    return to == from - 1 ? "\b" : Csi(from - to, 'D');
  }

  std::string Move(int row, int column) const {
    std::string best = "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    const auto consider = [&](std::string s) {
      if (s.size() < best.size()) best = std::move(s);
    };
    if (row_ < 1) return best;
    const bool waiting = column_ > columns_;  // on the margin, waiting to wrap
    if (row == row_ && !waiting) consider(Horizontal(column_, column));
    if (row == row_) consider("\r" + (column > 1 ? Csi(column - 1, 'C') : std::string()));
    if (row > row_ && column == 1) consider("\r" + std::string(static_cast<std::size_t>(row - row_), '\n'));
    if (row != row_) {
      const std::string vertical = row > row_ ? Csi(row - row_, 'B') : Csi(row_ - row, 'A');
      if (!waiting && column_ == column) consider(vertical);
      if (!waiting && column != 1) consider(vertical + (column > column_ ? Csi(column - column_, 'C') : Csi(column_ - column, 'D')));
      consider(vertical + "\r" + (column > 1 ? Csi(column - 1, 'C') : std::string()));
    }
    return best;
  }

  void MoveTo(int row, int column) {
    if (row == row_ && column == column_) return;
    out_ += Move(row, column);
    row_ = row;
    column_ = column;
  }

  // From a changed cell: what follows it up to the next run; where to go on.
  int Run(int row, int column) {
    if (Erasable(Want(row, column))) {
      int end = column;  // cells from column that want this very blank
      while (end <= columns_ && Want(row, end) == Want(row, column)) ++end;
      int last = end - 1;
      while (!Changed(row, last)) --last;
      const int next = NextChanged(row, last + 1);
      Encoder erase = *this, write = *this;
      erase.Erase(row, column, last, end > columns_);
      write.WriteUpTo(row, column, last);
      if (next <= columns_) {
        erase.MoveTo(row, next);
        write.MoveTo(row, next);
      }
      *this = std::move(erase.out_.size() < write.out_.size() ? erase : write);
      return last + 1;
    }
    return Write(row, column);
  }

  void Erase(int row, int column, int last, bool toEnd) {
    MoveTo(row, column);
    Pen(Want(row, column));
    const int to = toEnd ? columns_ : last;
    out_ += toEnd ? "\x1b[K" : Csi(last - column + 1, 'X');
    for (int c = column; c <= to; ++c) cur_.cells[Index(row, c)] = Want(row, column);
  }

  void WriteUpTo(int row, int column, int last) {
    while ((column = NextChanged(row, column)) <= last) column = Write(row, column);
  }

  // One glyph, and the cells after it that want the same by rep where that
  // is shorter; where to go on.
  int Write(int row, int column) {
    const Cell& cell = Want(row, column);
    MoveTo(row, column);
    Pen(cell);
    out_ += cell.text;
    int end = column + 1;
    while (end <= columns_ && Want(row, end) == cell) ++end;
    int last = end - 1;
    while (last > column && !Changed(row, last)) --last;
    const int more = last - column;
    const std::string rep = Csi(more, 'b');
    int written = column;
    if (more > 0 && rep.size() < cell.text.size() * static_cast<std::size_t>(more)) {
      out_ += rep;
      written = last;
    }
    for (int c = column; c <= written; ++c) cur_.cells[Index(row, c)] = cell;
    column_ = written + 1;
    // A repeat that ends beside the margin may leave libvterm's cursor on it.
    if (written > column && column_ >= columns_) row_ = column_ = 0;
    return written + 1;
  }

  const ptyterm::ScreenShot* after_;
  ptyterm::ScreenShot cur_;
  int rows_, columns_;
  int row_, column_;  // 0: unknown; column_ past the last: waiting to wrap
  Cell pen_;
  std::string out_;
};

int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;
}

std::string Absolute(const Cell& c) { return "\x1b[0m" + SgrFromTo(Cell{}, c); }

int OnProperty(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE) *static_cast<bool*>(user) = value->boolean;
  return 1;
}

// A libvterm screen given `before` cell by cell, then the frame; whether it
// then shows `after`.
bool Replay(const Screen& before, const Screen& after, const std::string& frame) {
  const int rows = after.cells.rows, columns = after.cells.columns;
  VTerm* vt = vterm_new(rows, columns);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  bool shown = true;
  VTermScreenCallbacks callbacks{};
  callbacks.settermprop = &OnProperty;
  vterm_screen_set_callbacks(screen, &callbacks, &shown);
  vterm_screen_reset(screen, 1);
  std::string setup;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c) {
      const Cell& cell = before.cells.CellAt(r, c);
      setup += "\x1b[" + std::to_string(r) + ";" + std::to_string(c) + "H" + Absolute(cell) + cell.text;
    }
  setup += Absolute(before.pen) + "\x1b[" + std::to_string(before.cursor.first) + ";" +
           std::to_string(before.cursor.second) + "H" + (before.cursorShown ? "\x1b[?25h" : "\x1b[?25l");
  vterm_input_write(vt, setup.data(), setup.size());
  vterm_input_write(vt, frame.data(), frame.size());
  bool same = shown == after.cursorShown;
  for (int r = 1; r <= rows && same; ++r)
    for (int c = 1; c <= columns && same; ++c) {
      VTermScreenCell raw{};
      vterm_screen_get_cell(screen, VTermPos{r - 1, c - 1}, &raw);
      const Cell& want = after.cells.CellAt(r, c);
      const char32_t ch = raw.chars[0] != 0 && raw.chars[0] != static_cast<uint32_t>(-1) ? raw.chars[0] : U' ';
      same = ch == want.ch && ColourIndex(raw.fg, true) == want.fg && ColourIndex(raw.bg, false) == want.bg &&
             static_cast<bool>(raw.attrs.bold) == want.bold && static_cast<bool>(raw.attrs.blink) == want.blink &&
             static_cast<bool>(raw.attrs.reverse) == want.reverse && (raw.attrs.underline != 0) == want.underline;
    }
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
  same = same && pos.row + 1 == after.cursor.first && pos.col + 1 == after.cursor.second;
  vterm_free(vt);
  return same;
}

}  // namespace

Screen Of(const ptyterm::PtyTerminal& t) { return Screen{t.Snapshot(), t.CursorPosition(), t.CursorVisible(), t.Pen()}; }

Screen Fresh(int rows, int columns) {
  Screen s;
  s.cells.rows = rows;
  s.cells.columns = columns;
  Cell blank;
  blank.text = " ";
  s.cells.cells.assign(static_cast<std::size_t>(rows * columns), blank);
  s.pen = blank;
  return s;
}

Frame Ideal(const Screen& before, const Screen& after) {
  // Without a clear, and with one in each of the commonest erasable blanks.
  std::vector<std::pair<Cell, int>> blanks;
  for (const Cell& cell : after.cells.cells) {
    if (!Erasable(cell)) continue;
    const auto seen = std::find_if(blanks.begin(), blanks.end(), [&](const auto& b) { return b.first == cell; });
    if (seen != blanks.end()) {
      ++seen->second;
    } else {
      blanks.emplace_back(cell, 1);
    }
  }
  std::sort(blanks.begin(), blanks.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  if (blanks.size() > 3) blanks.resize(3);
  Frame best;
  bool any = false;
  for (int i = -1; i < static_cast<int>(blanks.size()); ++i) {
    Encoder encoder(before, after.cells);
    if (i >= 0) encoder.Clear(blanks[static_cast<std::size_t>(i)].first);
    encoder.Cells();
    encoder.Cursor(before, after);
    if (!any || encoder.Out().size() < best.bytes.size()) best.bytes = encoder.Out();
    any = true;
  }
  best.proven = Replay(before, after, best.bytes);
  return best;
}

}  // namespace ideal_frame
