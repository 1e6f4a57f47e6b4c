// SPDX-License-Identifier: MIT
// Erasing (a row's run, its end, the whole screen for a full repaint) is
// used only for blanks whose look is their background alone (no reverse
// video, no underline), on terminals whose erased cells take the current
// background; a cell written in the last column leaves the cursor
// where terminals disagree, so its position is then taken as unknown.
#include "platform/terminal/cell_encoder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/utf8.h"

namespace cell_encoder {
namespace {

// Shorter runs are cheaper written than erased and moved past.
constexpr int kMinEraseInRow = 8;
constexpr int kMinEraseToEnd = 4;

bool LooksLikeItsBackground(const Style& s) { return !s.reverse && !s.underline; }

bool Blank(char32_t glyph) { return glyph == U' '; }

void AddParameter(std::string& p, int value) {
  if (!p.empty()) p += ';';
  p += std::to_string(value);
}

}  // namespace

Style StyleOf(const attrmap::TermAttr& look) {
  Style s;
  s.fg = look.fg;
  s.bg = look.bg;
  s.bold = look.bold;
  s.blink = look.blink;
  s.underline = look.underline;
  s.reverse = look.reverse;
  s.invisible = look.invisible;
  return s;
}

std::string AnsiSgr(const Style& to, const Style& from, bool reset) {
  const Style base = reset ? Style{} : from;
  std::string p = reset ? "0" : "";
  if (to.bold && !base.bold) AddParameter(p, 1);
  if (to.underline && !base.underline) AddParameter(p, 4);
  if (to.blink && !base.blink) AddParameter(p, 5);
  if (to.reverse && !base.reverse) AddParameter(p, 7);
  if (to.invisible && !base.invisible) AddParameter(p, 8);
  if (to.fg >= 0 && to.fg != base.fg) AddParameter(p, to.fg < 8 ? 30 + to.fg : 90 + to.fg - 8);
  if (to.bg >= 0 && to.bg != base.bg) AddParameter(p, to.bg < 8 ? 40 + to.bg : 100 + to.bg - 8);
  return "\x1b[" + p + "m";
}

Encoder::Encoder(Capabilities caps, int rows, int columns) : caps_(std::move(caps)) { Resize(rows, columns); }

void Encoder::Resize(int rows, int columns) {
  rows_ = rows > 0 ? rows : 0;
  columns_ = columns > 0 ? columns : 0;
  wanted_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), Cell{});
  shown_ = wanted_;
  Forget();
}

void Encoder::Forget() {
  for (Cell& cell : shown_) cell.known = false;
  cursorRow_ = cursorColumn_ = -1;
  styleKnown_ = false;
  cursorShown_ = -1;
}

void Encoder::ForgetCursor() {
  cursorRow_ = cursorColumn_ = -1;
  styleKnown_ = false;
}

void Encoder::Put(int row, int column, char32_t glyph, const Style& style) {
  if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return;
  Cell& cell = wanted_[Index(row, column)];
  cell.glyph = glyph;
  cell.style = style;
}

void Encoder::Glyph(std::string& out, char32_t glyph) const {
  if (caps_.utf8) {
    out += utf8::Encode(glyph);
  } else {
    out += glyph < 0x80 ? static_cast<char>(glyph) : '?';
  }
}

void Encoder::SetStyle(std::string& out, const Style& s) {
  if (styleKnown_ && s == style_) return;
  const Style& was = style_;
  const bool reset = !styleKnown_ || (was.bold && !s.bold) || (was.blink && !s.blink) ||
                     (was.underline && !s.underline) || (was.reverse && !s.reverse) ||
                     (was.invisible && !s.invisible) || (was.fg >= 0 && s.fg < 0) || (was.bg >= 0 && s.bg < 0);
  const Style base = reset ? Style{} : was;
  if (caps_.ansiStyles) {
    out += AnsiSgr(s, base, reset);
  } else {
    if (reset) out += caps_.resetStyle;
    if (s.bold && !base.bold) out += caps_.bold;
    if (s.underline && !base.underline) out += caps_.underline;
    if (s.blink && !base.blink) out += caps_.blink;
    if (s.reverse && !base.reverse) out += caps_.reverse;
    if (s.invisible && !base.invisible) out += caps_.invisible;
    if (s.fg >= 0 && s.fg != base.fg && static_cast<std::size_t>(s.fg) < caps_.foreground.size())
      out += caps_.foreground[static_cast<std::size_t>(s.fg)];
    if (s.bg >= 0 && s.bg != base.bg && static_cast<std::size_t>(s.bg) < caps_.background.size())
      out += caps_.background[static_cast<std::size_t>(s.bg)];
  }
  style_ = s;
  styleKnown_ = true;
}

void Encoder::MoveTo(std::string& out, int row, int column) {
  if (cursorRow_ == row && cursorColumn_ == column) return;
  std::string best = caps_.moveTo(row, column);
  if (cursorRow_ >= 0 && cursorColumn_ >= 0) {
    const auto consider = [&](std::string candidate) {
      if (candidate.size() < best.size()) best = std::move(candidate);
    };
    if (cursorRow_ == row && column == 0) consider("\r");
    if (cursorRow_ + 1 == row && column == 0) consider("\r\n");
    if (cursorRow_ == row && column > cursorColumn_) {
      if (caps_.moveRight) consider(caps_.moveRight(column - cursorColumn_));
      // Writing the cells in between again, when they are shown as wanted in
      // the style in force, is often shorter than any move.
      bool same = styleKnown_;
      std::string cells;
      for (int c = cursorColumn_; same && c < column; ++c) {
        const Cell& cell = shown_[Index(row, c)];
        same = cell.known && cell == wanted_[Index(row, c)] && cell.style == style_;
        Glyph(cells, cell.glyph);
      }
      if (same) consider(cells);
    }
  }
  out += best;
  cursorRow_ = row;
  cursorColumn_ = column;
}

int Encoder::BlankRun(int row, int column) const {
  const Cell& first = wanted_[Index(row, column)];
  if (!Blank(first.glyph) || !LooksLikeItsBackground(first.style)) return 0;
  int c = column;
  while (c < columns_) {
    const std::size_t i = Index(row, c);
    if (!Changed(i) || !(wanted_[i] == first)) break;
    ++c;
  }
  return c - column;
}

int Encoder::RepeatedAfter(std::string& out, int row, int column) {
  if (!caps_.repeatLast) return 0;
  const Cell& written = wanted_[Index(row, column)];
  // The bottom-right cell of a terminal whose last cell scrolls is written
  // its own way.
  const int end = caps_.lastCellScrolls && row == rows_ - 1 ? columns_ - 1 : columns_;
  int c = column + 1;
  while (c < end && Changed(Index(row, c)) && wanted_[Index(row, c)] == written) ++c;
  const int more = c - column - 1;
  if (more == 0) return 0;
  std::string glyph;
  Glyph(glyph, written.glyph);
  const std::string repeat = caps_.repeatLast(more);
  if (repeat.empty() || repeat.size() >= glyph.size() * static_cast<std::size_t>(more)) return 0;
  out += repeat;
  return more;
}

bool Encoder::PushIntoLastCell(std::string& out) {
  const bool insertMode = !caps_.enterInsert.empty() && !caps_.exitInsert.empty();
  if (columns_ < 2 || (caps_.insertCharacter.empty() && !insertMode)) return false;
  const int row = rows_ - 1, column = columns_ - 1;
  const Cell& last = wanted_[Index(row, column)];
  const Cell& before = wanted_[Index(row, column - 1)];
  MoveTo(out, row, column - 1);
  SetStyle(out, last.style);
  Glyph(out, last.glyph);
  // Short of the margin, the cursor stands on the last cell.
  cursorColumn_ = column;
  MoveTo(out, row, column - 1);
  SetStyle(out, before.style);
  if (insertMode) {
    out += caps_.enterInsert;
    Glyph(out, before.glyph);
    out += caps_.exitInsert;
  } else {
    out += caps_.insertCharacter;
    Glyph(out, before.glyph);
  }
  for (int c = column - 1; c <= column; ++c) {
    shown_[Index(row, c)] = wanted_[Index(row, c)];
    shown_[Index(row, c)].known = true;
  }
  cursorRow_ = cursorColumn_ = -1;
  return true;
}

// Blanks that erasing can make, commonest first, at most three: the styles a
// clear may leave the screen in.
std::vector<Style> Encoder::Backdrops() const {
  std::vector<std::pair<Style, int>> blanks;  // a screen has few styles
  for (const Cell& cell : wanted_) {
    if (!Blank(cell.glyph) || !LooksLikeItsBackground(cell.style)) continue;
    const auto seen = std::find_if(blanks.begin(), blanks.end(), [&](const auto& b) { return b.first == cell.style; });
    if (seen != blanks.end()) {
      ++seen->second;
    } else {
      blanks.emplace_back(cell.style, 1);
    }
  }
  std::stable_sort(blanks.begin(), blanks.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
  std::vector<Style> styles;
  for (std::size_t i = 0; i < blanks.size() && i < 3; ++i) styles.push_back(blanks[i].first);
  return styles;
}

void Encoder::ClearIn(std::string& out, const Style& backdrop) {
  SetStyle(out, backdrop);
  out += caps_.clearScreen;
  for (Cell& cell : shown_) cell = Cell{U' ', backdrop, true};
  cursorRow_ = cursorColumn_ = 0;
}

// The first frame and every one after Forget starts from a clear screen, and
// so may a frame that changes most of the screen (a new menu over an old
// window). The clear is in one of the commonest blanks, so that those cells
// need nothing more; the frame is made each way (and as a plain diff where
// the cells are known) and the shortest is sent.
std::string Encoder::Frame(int cursorRow, int cursorColumn, bool cursorVisible) {
  std::size_t changed = 0;
  for (std::size_t i = 0; i < shown_.size(); ++i) changed += Changed(i) ? 1 : 0;
  const bool known = std::any_of(shown_.begin(), shown_.end(), [](const Cell& cell) { return cell.known; });
  const bool clears = !caps_.clearScreen.empty() && caps_.eraseUsesBackground && (!known || changed * 2 > shown_.size());
  const std::vector<Style> backdrops = clears ? Backdrops() : std::vector<Style>{};
  const State start{shown_, cursorRow_, cursorColumn_, style_, styleKnown_};
  std::string out;
  State best;
  bool any = false;
  const auto attempt = [&](const Style* backdrop) {
    shown_ = start.shown;
    cursorRow_ = start.row;
    cursorColumn_ = start.column;
    style_ = start.style;
    styleKnown_ = start.styleKnown;
    std::string frame;
    if (backdrop != nullptr) ClearIn(frame, *backdrop);
    frame += Cells(cursorRow, cursorColumn);
    if (any && frame.size() >= out.size()) return;
    out = std::move(frame);
    best = State{shown_, cursorRow_, cursorColumn_, style_, styleKnown_};
    any = true;
  };
  if (known || backdrops.empty()) attempt(nullptr);
  for (const Style& backdrop : backdrops) attempt(&backdrop);
  shown_ = std::move(best.shown);
  cursorRow_ = best.row;
  cursorColumn_ = best.column;
  style_ = best.style;
  styleKnown_ = best.styleKnown;
  if (cursorVisible) {
    if (cursorShown_ != 1) out += caps_.showCursor;
    cursorShown_ = 1;
  } else {
    if (cursorShown_ != 0) out += caps_.hideCursor;
    cursorShown_ = 0;
  }
  return out;
}

std::string Encoder::Cells(int cursorRow, int cursorColumn) {
  std::string out;
  for (int row = 0; row < rows_; ++row) {
    int column = 0;
    while (column < columns_) {
      const std::size_t i = Index(row, column);
      if (!Changed(i)) {
        ++column;
        continue;
      }
      if (caps_.lastCellScrolls && row == rows_ - 1 && column == columns_ - 1) {
        PushIntoLastCell(out);
        break;
      }
      if (caps_.eraseUsesBackground) {
        const int run = BlankRun(row, column);
        const bool toEnd = column + run == columns_ && !caps_.eraseToEndOfLine.empty() && run >= kMinEraseToEnd;
        // Erasing leaves the cursor at the run's start: it pays only when
        // erasing and moving past the run is shorter than writing it.
        bool inRow = false;
        if (!toEnd && caps_.eraseChars && run >= kMinEraseInRow) {
          bool more = false;
          for (int c = column + run; c < columns_ && !more; ++c) more = Changed(Index(row, c));
          std::size_t cost = caps_.eraseChars(run).size();
          if (more) cost += caps_.moveRight ? caps_.moveRight(run).size() : caps_.moveTo(row, column + run).size();
          inRow = cost < static_cast<std::size_t>(run);
        }
        if (toEnd || inRow) {
          MoveTo(out, row, column);
          SetStyle(out, wanted_[i].style);
          out += toEnd ? caps_.eraseToEndOfLine : caps_.eraseChars(run);
          for (int c = column; c < column + run; ++c) {
            shown_[Index(row, c)] = wanted_[Index(row, c)];
            shown_[Index(row, c)].known = true;
          }
          column += run;
          continue;
        }
      }
      MoveTo(out, row, column);
      SetStyle(out, wanted_[i].style);
      Glyph(out, wanted_[i].glyph);
      const int cells = 1 + RepeatedAfter(out, row, column);
      for (int c = column; c < column + cells; ++c) {
        shown_[Index(row, c)] = wanted_[i];
        shown_[Index(row, c)].known = true;
      }
      cursorColumn_ += cells;
      // Past the margin the cursor stands where terminals disagree; and a
      // repeat that ends next to the margin leaves some (libvterm 0.1) as if
      // at it: a move before the next glyph costs little.
      if (cursorColumn_ >= columns_ || (cells > 1 && cursorColumn_ == columns_ - 1)) cursorRow_ = cursorColumn_ = -1;
      column += cells;
    }
  }
  // The cursor ends on the cell asked for, hidden or not: a screen reader or
  // a magnifier follows it, and a terminal that cannot hide it shows it there.
  if (cursorRow >= 0 && cursorColumn >= 0 && cursorRow < rows_ && cursorColumn < columns_)
    MoveTo(out, cursorRow, cursorColumn);
  return out;
}

}  // namespace cell_encoder
