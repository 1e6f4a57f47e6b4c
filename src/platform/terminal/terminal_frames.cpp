// SPDX-License-Identifier: MIT
// The frames of the real terminal. The cell encoder turns what changed
// since the last frame into one buffer, sent with one write. While a
// picture is shown it takes the whole screen; afterwards every text cell is
// sent again.
#include "platform/terminal/terminal_frames.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/closing_notes.h"
#include "platform/cp437.h"
#include "platform/pc/console.h"
#include "platform/pc/video.h"
#include "platform/printable.h"
#include "platform/terminal/screendump.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminfo.h"

namespace terminal_frames {
namespace {

constexpr int kRows = 25, kColumns = 80;
// The cell size a sixel or kitty image assumes when the terminal does not tell.
constexpr int kDefaultCellWidth = 10, kDefaultCellHeight = 20;
// Picture symbols are white ink on black.
constexpr uint8_t kPictureAttr = 0x0F;

bool WriteOut(std::string_view bytes) { return terminal_output::Write(STDOUT_FILENO, bytes); }

std::pair<int, int> TerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    return {size.ws_row, size.ws_col};
  const int lines = terminfo::Number("lines"), columns = terminfo::Number("cols");
  return {lines > 0 ? lines : kRows, columns > 0 ? columns : kColumns};
}

}  // namespace

Frames::Frames(attrmap::Depth depth, int colours, bool utf8) : depth_(depth), utf8_(utf8) {
  const auto [rows, columns] = TerminalSize();
  encoder_ = cell_encoder::Encoder(terminfo::EncoderCapabilities(colours, utf8), rows, columns);
}

void Frames::Show() {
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

void Frames::Resize() {
  const auto [rows, columns] = TerminalSize();
  encoder_.Resize(rows, columns);
  ForgetShown();
}

// Symbols need a UTF-8 locale; a terminal with real pixels does not. The
// picture library is asked only when there is a picture to show.
bool Frames::ShowPicture(const picture::Picture& picture) {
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

void Frames::EndPicture() {
  if (picture_ == nullptr) return;
  if (pictureDrawn_) WriteOut(picture_cells::PixelErase(pixels_));
  picture_ = nullptr;
  ForgetShown();
}

// Keys go only to a screen the user can see: while the notice is shown they
// are dropped, unless the terminal has grown meanwhile and the program, busy,
// has not yet taken the new size. Such a key was typed at a size that shows
// the screen, and it is kept for the redraw that follows.
bool Frames::DropsKeys() const {
  if (!TooSmall()) return false;
  if (!signals::ResizePending()) return true;
  const auto [rows, columns] = TerminalSize();
  return !screen_view::ChooseForPicture(rows, columns).fits;
}

// Nothing for the margin of a larger terminal or a row the view hides.
std::optional<keyboard::MouseEvent> Frames::OnScreen(const key_sequences::MouseReport& report) const {
  if (!viewKnown_ || report.motion) return std::nullopt;
  const auto cell = screen_view::ScreenCellAt(view_, report.row, report.column);
  if (!cell) return std::nullopt;
  return keyboard::MouseEvent{cell->first, cell->second, report.button, report.press};
}

std::string Frames::LastScreen() const {
  // A 24-row terminal gets the rows it showed, so that none scrolls away.
  const bool partial = viewKnown_ && view_.fits && view_.rows < kRows;
  const bool wraps = terminfo::Flag("am") && !terminfo::Flag("xenl") && encoder_.Columns() == kColumns;
  return screendump::Render(video::ShownMemory(), depth_, utf8_, partial ? view_.firstRow : 1,
                            partial ? view_.rows : kRows, wraps);
}

void Frames::ForgetShown() {
  encoder_.Forget();
  pictureDrawn_ = false;
  viewKnown_ = false;
}

// A frame cut short leaves the terminal's cells unknown.
void Frames::Send(bool cursorVisible) {
  if (!WriteOut(encoder_.Frame(cursorRow_, cursorColumn_, cursorVisible))) encoder_.Forget();
}

// Takes the view; a new one starts from a black terminal. False when the
// terminal is too small, after the notice that says so.
bool Frames::ChangeView(const screen_view::View& view) {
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
void Frames::DrawPicture() {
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

void Frames::ShowTooSmall() {
  const std::vector<std::string> lines = screen_view::TooSmallNotice(encoder_.Rows(), encoder_.Columns());
  const cell_encoder::Style plain = StyleOf(0x07);
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (std::size_t j = 0; j < lines[i].size(); ++j)
      encoder_.Put(static_cast<int>(i), static_cast<int>(j), static_cast<unsigned char>(lines[i][j]), plain);
}

bool Frames::TooSmall() const { return viewKnown_ && !view_.fits; }

char32_t Frames::Glyph(uint8_t ch) const {
  return utf8_ ? cp437::ToUnicode(ch) : static_cast<char32_t>(static_cast<unsigned char>(cp437::ToAscii(ch)));
}

cell_encoder::Style Frames::StyleOf(uint8_t attr) const { return cell_encoder::StyleOf(attrmap::Map(attr, depth_)); }

}  // namespace terminal_frames
