// SPDX-License-Identifier: MIT
// The bytes that bring a terminal from the cells it shows to the cells
// wanted: only changed cells are sent, the cursor is moved the cheapest way
// the terminal offers, and the style (colours, bold, blink ...) is kept from
// cell to cell and from frame to frame, so a frame is one buffer for one
// write. The terminal's own sequences come in as plain strings and
// functions, so that nothing here knows terminfo.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/pc/attrmap.h"

namespace cell_encoder {

struct Style {
  int fg = -1;  // terminal colour index; -1 the terminal's default
  int bg = -1;
  bool bold = false, blink = false, underline = false, reverse = false, invisible = false;
  bool operator==(const Style&) const = default;
};

Style StyleOf(const attrmap::TermAttr& look);

// The one ANSI SGR sequence that takes the terminal from style `from` to
// `to`; with reset, from the plain style (its parameters start with 0).
std::string AnsiSgr(const Style& to, const Style& from, bool reset);

struct Capabilities {
  std::function<std::string(int row, int column)> moveTo;  // from 0; required
  std::function<std::string(int count)> moveRight;         // empty: none
  std::function<std::string(int count)> eraseChars;        // the terminal's ech; empty: none
  std::string eraseToEndOfLine;                            // empty: none
  bool eraseUsesBackground = false;  // erased cells take the current background (bce)
  std::string clearScreen;           // clears every cell and homes the cursor (clear); empty: none
  // Writes the glyph just written count more times (rep); empty: none.
  std::function<std::string(int count)> repeatLast;
  std::string resetStyle;            // sgr0
  std::string bold, blink, underline, reverse, invisible;
  std::vector<std::string> foreground, background;  // by colour index
  // The terminal speaks plain ANSI SGR, so a whole style is one sequence.
  bool ansiStyles = false;
  std::string showCursor, hideCursor;
  // With automatic margins but no delayed wrap, writing the bottom-right
  // cell scrolls the screen: that cell is then written in the column before
  // and pushed right by inserting its neighbour, where the terminal can
  // insert a character (ich1, or the insert mode smir/rmir), else never.
  bool lastCellScrolls = false;
  std::string insertCharacter;         // empty: none
  std::string enterInsert, exitInsert;  // empty: none
  bool utf8 = true;  // glyphs as UTF-8, else one byte each (ASCII stand-ins)
};

class Encoder {
 public:
  Encoder() = default;
  Encoder(Capabilities caps, int rows, int columns);
  // A terminal of another size, whose cells are unknown.
  void Resize(int rows, int columns);
  // Cells, style and cursor on the terminal are unknown (after a resize,
  // after the terminal was given back for a while, after a picture).
  void Forget();
  // Only the cursor's place and the style in force are unknown (after bytes
  // of others, such as an image, went to the terminal).
  void ForgetCursor();
  // The cell wanted at (row, column), from 0; outside the terminal ignored.
  void Put(int row, int column, char32_t glyph, const Style& style);
  // What to send; afterwards the terminal is taken to show what was put,
  // with its cursor on (cursorRow, cursorColumn), shown or hidden; a cell
  // outside the terminal leaves the cursor where the frame's cells left it.
  std::string Frame(int cursorRow, int cursorColumn, bool cursorVisible);
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

 private:
  struct Cell {
    char32_t glyph = U' ';
    Style style;
    bool known = false;  // for a shown cell: the terminal is known to show it
    bool operator==(const Cell& other) const { return glyph == other.glyph && style == other.style; }
  };
  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
  }
  bool Changed(std::size_t i) const { return !shown_[i].known || !(shown_[i] == wanted_[i]); }
  void MoveTo(std::string& out, int row, int column);
  void SetStyle(std::string& out, const Style& style);
  void Glyph(std::string& out, char32_t glyph) const;
  // The bottom-right cell of a terminal whose last cell scrolls; false when
  // the terminal cannot insert a character.
  bool PushIntoLastCell(std::string& out);
  // After the glyph at (row, column) was written: the following cells that
  // want the same, repeated where that is shorter than writing them; how many.
  int RepeatedAfter(std::string& out, int row, int column);
  // The cells' part of a frame, the cursor left on the cell asked for.
  std::string Cells(int cursorRow, int cursorColumn);
  // The styles a clear may leave the screen in, and the clear in one.
  std::vector<Style> Backdrops() const;
  void ClearIn(std::string& out, const Style& backdrop);
  // How many cells from (row, column) on, all changed, are blank in one style
  // (a run the terminal can erase), up to the row's end.
  int BlankRun(int row, int column) const;

  // What a frame made one way leaves, to make it another way instead.
  struct State {
    std::vector<Cell> shown;
    int row = -1, column = -1;
    Style style;
    bool styleKnown = false;
  };

  Capabilities caps_;
  int rows_ = 0, columns_ = 0;
  std::vector<Cell> wanted_, shown_;
  int cursorRow_ = -1, cursorColumn_ = -1;  // -1: unknown
  Style style_;
  bool styleKnown_ = false;
  int cursorShown_ = -1;  // -1 unknown, 0 hidden, 1 shown
};

}  // namespace cell_encoder
