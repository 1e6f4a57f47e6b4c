// SPDX-License-Identifier: MIT
// The cell encoder against a terminal: random frames of PC cells go through
// it for terminals of many kinds, libvterm plays the terminal, and after
// every frame each cell, the cursor and its visibility are what the frame
// asked for. Frames follow each other on the same terminal, so the diffs
// are checked as much as the first full frame.
#include "platform/terminal/cell_encoder.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/pc/attrmap.h"
#include "platform/terminal/terminfo.h"

namespace {

using cell_encoder::Capabilities;
using cell_encoder::Style;

constexpr int kRows = 25, kColumns = 80;

struct Wanted {
  char32_t glyph = U' ';
  Style style;
};

// libvterm as the terminal, with a second instance that only parses, to see
// where every glyph is written. libvterm wraps late, as xterm does; with
// wrapsAtOnce it plays a terminal whose automatic margins move the cursor to
// the next line as soon as the last column is written (ansi's am without xenl).
class Terminal {
 public:
  explicit Terminal(bool wrapsAtOnce = false)
      : vt_(vterm_new(kRows, kColumns)), probe_(vterm_new(kRows, kColumns)), wrapsAtOnce_(wrapsAtOnce) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Terminal*>(user)->cursorVisible_ = value->boolean != 0;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
    vterm_set_utf8(probe_, 1);
    static VTermStateCallbacks probe{};
    probe.putglyph = [](VTermGlyphInfo*, VTermPos pos, void* user) {
      auto* self = static_cast<Terminal*>(user);
      if (pos.row == kRows - 1 && pos.col == kColumns - 1) self->lastCellWritten_ = true;
      if (pos.col == kColumns - 1) self->lastColumnWritten_ = true;
      return 1;
    };
    // Scrolling, inserting included, is the probe's own business.
    probe.scrollrect = [](VTermRect, int, int, void*) { return 1; };
    // libvterm keeps the pen's reverse video and underline on erased cells;
    // real terminals (tmux, xterm's bce) give them the background alone. An
    // erase is right on every terminal only under a pen without either.
    probe.erase = [](VTermRect, int, void* user) {
      auto* self = static_cast<Terminal*>(user);
      VTermValue reverse{}, underline{};
      VTermState* state = vterm_obtain_state(self->probe_);
      vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &reverse);
      vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &underline);
      if (!self->othersWrite_ && (reverse.boolean != 0 || underline.number != 0)) self->erasedUnderAPen_ = true;
      return 1;
    };
    VTermState* state = vterm_obtain_state(probe_);
    vterm_state_set_callbacks(state, &probe, this);
    vterm_state_reset(state, 1);
  }
  ~Terminal() {
    vterm_free(vt_);
    vterm_free(probe_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Feed(const std::string& bytes) {
    if (!wrapsAtOnce_) return Write(bytes);
    for (char byte : bytes) {
      Write(std::string(1, byte));
      if (lastColumnWritten_) Write("\r\n");  // the wrap that such a terminal does at once
      lastColumnWritten_ = false;
    }
  }

  // Bytes of another program than the encoder (a picture, a shell while
  // the program was suspended): its erases are none of the encoder's.
  void FeedOthers(const std::string& bytes) {
    othersWrite_ = true;
    Feed(bytes);
    othersWrite_ = false;
  }

  // Whether the encoder erased cells under a pen with reverse video or
  // underline since the last call.
  bool TakeErasedUnderAPen() { return std::exchange(erasedUnderAPen_, false); }

  // What the cell shows, in the encoder's terms.
  Wanted CellAt(int row, int column) const {
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &raw);
    Wanted cell;
    cell.glyph = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
    cell.style.fg = Colour(raw.fg, true);
    cell.style.bg = Colour(raw.bg, false);
    cell.style.bold = raw.attrs.bold;
    cell.style.blink = raw.attrs.blink;
    cell.style.underline = raw.attrs.underline != 0;
    cell.style.reverse = raw.attrs.reverse;
    return cell;
  }

  std::pair<int, int> Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row, pos.col};
  }
  bool CursorVisible() const { return cursorVisible_; }
  // Whether a glyph was ever written into the bottom-right cell.
  bool LastCellWritten() const { return lastCellWritten_; }

 private:
  void Write(const std::string& bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_input_write(probe_, bytes.data(), bytes.size());
  }

  static int Colour(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
  }

  VTerm* vt_;
  VTerm* probe_;
  VTermScreen* screen_;
  bool cursorVisible_ = true;
  bool lastCellWritten_ = false;
  bool lastColumnWritten_ = false;
  bool othersWrite_ = false;
  bool erasedUnderAPen_ = false;
  bool wrapsAtOnce_;
};

std::string Sgr(int n) { return "\x1b[" + std::to_string(n) + "m"; }

// An ANSI terminal with every capability the encoder can use.
Capabilities Full() {
  Capabilities caps;
  caps.moveTo = [](int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  };
  caps.moveRight = [](int count) { return "\x1b[" + std::to_string(count) + "C"; };
  caps.eraseChars = [](int count) { return "\x1b[" + std::to_string(count) + "X"; };
  caps.eraseToEndOfLine = "\x1b[K";
  caps.clearScreen = "\x1b[H\x1b[2J";
  caps.repeatLast = [](int count) { return "\x1b[" + std::to_string(count) + "b"; };
  caps.eraseUsesBackground = true;
  caps.resetStyle = "\x1b[0m";
  caps.bold = Sgr(1);
  caps.underline = Sgr(4);
  caps.blink = Sgr(5);
  caps.reverse = Sgr(7);
  caps.invisible = Sgr(8);
  for (int i = 0; i < 16; ++i) {
    caps.foreground.push_back(Sgr(i < 8 ? 30 + i : 90 + i - 8));
    caps.background.push_back(Sgr(i < 8 ? 40 + i : 100 + i - 8));
  }
  caps.ansiStyles = true;
  caps.showCursor = "\x1b[?25h";
  caps.hideCursor = "\x1b[?25l";
  return caps;
}

struct Kind {
  const char* name;
  attrmap::Depth depth;
  std::function<Capabilities()> caps;
  // A terminal whose last cell scrolls and that cannot insert: that cell is given up.
  bool lastCellGivenUp = false;
};

// The terminal's own description, padding and all, as the program reads it.
Capabilities Described(const char* term, bool utf8 = true) {
  setenv("TERM", term, 1);
  if (terminfo::Setup(-1) != terminfo::Entry::Found) return {};
  const int colours = terminfo::Number("colors");
  return terminfo::EncoderCapabilities(colours >= 8 ? colours : 0, utf8);
}

const Kind kKinds[] = {
    {"AnsiWithEverything", attrmap::Depth::Sixteen, Full},
    {"NoBce", attrmap::Depth::Sixteen,
     [] {
       Capabilities c = Full();
       c.eraseUsesBackground = false;
       return c;
     }},
    {"BceWithoutEchElCuf", attrmap::Depth::Sixteen,
     [] {
       Capabilities c = Full();
       c.eraseChars = nullptr;
       c.eraseToEndOfLine.clear();
       c.moveRight = nullptr;
       return c;
     }},
    {"EightColoursStyleByStyle", attrmap::Depth::Eight,
     [] {
       Capabilities c = Full();
       c.ansiStyles = false;
       c.foreground.resize(8);
       c.background.resize(8);
       return c;
     }},
    {"Mono", attrmap::Depth::Mono,
     [] {
       Capabilities c = Full();
       c.ansiStyles = false;
       c.foreground.clear();
       c.background.clear();
       return c;
     }},
    {"AmAloneWithIch1", attrmap::Depth::Sixteen,
     [] {
       Capabilities c = Full();
       c.lastCellScrolls = true;
       c.insertCharacter = "\x1b[@";
       return c;
     }},
    {"AmAloneWithInsertMode", attrmap::Depth::Sixteen,
     [] {
       Capabilities c = Full();
       c.lastCellScrolls = true;
       c.enterInsert = "\x1b[4h";
       c.exitInsert = "\x1b[4l";
       return c;
     }},
    {"AmAloneWithoutInsert", attrmap::Depth::Sixteen,
     [] {
       Capabilities c = Full();
       c.lastCellScrolls = true;
       return c;
     },
     true},
    {"AsciiStandIns", attrmap::Depth::Sixteen,
     [] {
       Capabilities c = Full();
       c.utf8 = false;
       return c;
     }},
    {"TermXterm256color", attrmap::Depth::Sixteen, [] { return Described("xterm-256color"); }},
    {"TermVt100WithPadding", attrmap::Depth::Mono, [] { return Described("vt100"); }},
    {"TermVt102WithPadding", attrmap::Depth::Mono, [] { return Described("vt102"); }},
    {"TermAnsi", attrmap::Depth::Eight, [] { return Described("ansi"); }},
    {"TermLinux", attrmap::Depth::Eight, [] { return Described("linux"); }},
    {"TermScreen", attrmap::Depth::Eight, [] { return Described("screen"); }},
    {"TermRxvt", attrmap::Depth::Eight, [] { return Described("rxvt"); }},
};

void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

// Frames as the program draws them: PC cells of any byte and attribute,
// runs of one blank in one attribute (which the encoder may erase), and
// from frame to frame a few changes or a whole new screen.
class Frames {
 public:
  explicit Frames(unsigned seed) : random_(seed) {}

  void Next(std::vector<uint8_t>& cells) {
    const int changes = Pick(0, 9) == 0 ? kRows * kColumns : Pick(1, 40);
    int done = 0;
    while (done < changes) {
      const int at = Pick(0, kRows * kColumns - 1);
      const uint8_t attr = static_cast<uint8_t>(Pick(0, 255));
      if (Pick(0, 2) == 0) {
        // A run of blanks, often to the row's end.
        const int row = at / kColumns;
        const int end = Pick(0, 1) == 0 ? kColumns : std::min(kColumns, at % kColumns + Pick(1, 30));
        const uint8_t blank = Pick(0, 3) == 0 ? 0 : ' ';
        for (int column = at % kColumns; column < end; ++column, ++done) {
          cells[static_cast<std::size_t>((row * kColumns + column) * 2)] = blank;
          cells[static_cast<std::size_t>((row * kColumns + column) * 2 + 1)] = attr;
        }
      } else {
        cells[static_cast<std::size_t>(at * 2)] = static_cast<uint8_t>(Pick(0, 255));
        cells[static_cast<std::size_t>(at * 2 + 1)] = attr;
        ++done;
      }
    }
    // The bottom-right cell changes often: it is the one terminals disagree on.
    if (Pick(0, 1) == 0) {
      cells[(kRows * kColumns - 1) * 2] = static_cast<uint8_t>(Pick(0, 255));
      cells[(kRows * kColumns - 1) * 2 + 1] = static_cast<uint8_t>(Pick(0, 255));
    }
  }

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  std::mt19937 random_;
};

class EncoderOnATerminal : public ::testing::TestWithParam<Kind> {};

TEST_P(EncoderOnATerminal, ShowsEveryFrameCellForCell) {
  const Kind& kind = GetParam();
  const Capabilities caps = kind.caps();
  ASSERT_TRUE(caps.moveTo) << "no description for " << kind.name;
  cell_encoder::Encoder encoder(caps, kRows, kColumns);
  Terminal terminal(caps.lastCellScrolls);
  std::vector<uint8_t> cells(kRows * kColumns * 2, 0);
  Frames frames(static_cast<unsigned>(std::hash<std::string>{}(kind.name)));
  for (int frame = 0; frame < 60; ++frame) {
    frames.Next(cells);
    std::vector<Wanted> wanted(kRows * kColumns);
    for (int i = 0; i < kRows * kColumns; ++i) {
      const uint8_t ch = cells[static_cast<std::size_t>(i * 2)], attr = cells[static_cast<std::size_t>(i * 2 + 1)];
      Wanted& w = wanted[static_cast<std::size_t>(i)];
      w.glyph = caps.utf8 ? cp437::ToUnicode(ch)
                          : static_cast<char32_t>(static_cast<unsigned char>(cp437::ToAscii(ch)));
      w.style = cell_encoder::StyleOf(attrmap::Map(attr, kind.depth));
      encoder.Put(i / kColumns, i % kColumns, w.glyph, w.style);
    }
    // Now and then the terminal is given to others for a while (a picture,
    // a suspension), who leave it in a style and a place of their own.
    if (frames.Pick(0, 14) == 0) {
      terminal.FeedOthers("\x1b[0;1;4;35;42m\x1b[2J\x1b[5;7H");
      encoder.Forget();
    }
    const bool cursorShown = frames.Pick(0, 1) == 0;
    const int cursorRow = frames.Pick(0, kRows - 1), cursorColumn = frames.Pick(0, kColumns - 1);
    terminal.Feed(encoder.Frame(cursorRow, cursorColumn, cursorShown));

    int wrong = 0;
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) {
        Wanted expected = wanted[static_cast<std::size_t>(row * kColumns + column)];
        // Given up, the cell may still be erased; that it is never written
        // is the probe's to tell.
        if (kind.lastCellGivenUp && row == kRows - 1 && column == kColumns - 1) continue;
        expected.style.invisible = false;  // libvterm's cells do not keep it
        const Wanted shown = terminal.CellAt(row, column);
        // A blank without reverse video or underline looks like its background
        // alone: erasing it gives it no more (nor does libvterm keep more).
        const bool looksBlank = expected.glyph == U' ' && !expected.style.reverse && !expected.style.underline;
        const bool same = looksBlank ? shown.glyph == U' ' && shown.style.bg == expected.style.bg &&
                                           !shown.style.reverse && !shown.style.underline
                                     : shown.style == expected.style && shown.glyph == expected.glyph;
        if (!same && ++wrong <= 3)
          ADD_FAILURE() << kind.name << " frame " << frame << " cell (" << row << "," << column << "): wanted U+"
                        << std::hex << static_cast<unsigned>(expected.glyph) << " got U+"
                        << static_cast<unsigned>(shown.glyph) << std::dec << ", fg " << shown.style.fg << "/"
                        << expected.style.fg << " bg " << shown.style.bg << "/" << expected.style.bg;
      }
    ASSERT_EQ(wrong, 0) << kind.name << " frame " << frame;
    ASSERT_FALSE(terminal.TakeErasedUnderAPen())
        << "erased under reverse video or underline, which only libvterm keeps: frame " << frame;
    // A terminal that cannot hide its cursor (vt100) always shows it.
    if (!caps.hideCursor.empty()) {
      EXPECT_EQ(terminal.CursorVisible(), cursorShown) << "frame " << frame;
    }
    // Shown or hidden, the cursor stands where the frame puts it.
    EXPECT_EQ(terminal.Cursor(), (std::pair{cursorRow, cursorColumn})) << "frame " << frame;
    if (caps.lastCellScrolls) {
      ASSERT_FALSE(terminal.LastCellWritten()) << "the bottom-right cell was written, which scrolls: frame " << frame;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EncoderOnATerminal, ::testing::ValuesIn(kKinds),
                         [](const auto& param) { return std::string(param.param.name); });

// A new screen over a known old one, nearly all of it one blank: a clear in
// that blank and the one glyph beat erasing the old screen row by row.
TEST(EncoderFrame, ANewScreenOverAnOldOneStartsFromAClear) {
  cell_encoder::Encoder encoder(Full(), kRows, kColumns);
  for (int i = 0; i < kRows * kColumns; ++i) encoder.Put(i / kColumns, i % kColumns, U'x', Style{});
  encoder.Frame(0, 0, false);
  Style blue;
  blue.bg = 4;
  for (int i = 0; i < kRows * kColumns; ++i) encoder.Put(i / kColumns, i % kColumns, U' ', blue);
  encoder.Put(10, 10, U'A', blue);
  const std::string frame = encoder.Frame(10, 11, false);
  EXPECT_EQ(frame, "\x1b[44m\x1b[H\x1b[2J\x1b[11;11HA");
}

// A window over most of a grey backdrop: its blue blanks are the commonest,
// but a clear in grey and the window's rows written with rep beat a clear in
// blue and both margins of every row written in grey.
TEST(EncoderFrame, AFullRepaintClearsInTheBlankThatCostsLeast) {
  cell_encoder::Encoder encoder(Full(), kRows, kColumns);
  Style grey, blue;
  grey.fg = 0;
  grey.bg = 7;
  blue.fg = 15;
  blue.bg = 4;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const bool margin = column < 2 || column >= kColumns - 2;
      const bool side = column == 2 || column == kColumns - 3;
      encoder.Put(row, column, side ? U'|' : U' ', margin ? grey : blue);
    }
  const std::string frame = encoder.Frame(0, 0, false);
  EXPECT_EQ(frame.substr(0, 17), cell_encoder::AnsiSgr(grey, Style{}, true) + "\x1b[H\x1b[2J") << frame;
}

// The last screen left after the end and the live screen build colours with
// the one builder: a whole style from the plain one, parameters in one order.
TEST(AnsiSgr, BuildsOneSequenceFromWhatDiffers) {
  Style all;
  all.fg = 14;
  all.bg = 9;
  all.bold = all.underline = all.blink = all.reverse = all.invisible = true;
  EXPECT_EQ(cell_encoder::AnsiSgr(all, {}, true), "\x1b[0;1;4;5;7;8;96;101m");
  Style red;
  red.fg = 1;
  Style redOnBlue = red;
  redOnBlue.bg = 4;
  EXPECT_EQ(cell_encoder::AnsiSgr(redOnBlue, red, false), "\x1b[44m");
  EXPECT_EQ(cell_encoder::AnsiSgr(Style{}, redOnBlue, true), "\x1b[0m");
}

}  // namespace
