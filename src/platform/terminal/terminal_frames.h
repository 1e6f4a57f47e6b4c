// SPDX-License-Identifier: MIT
// The frames of the real terminal: the text memory or the title picture
// shown in the view that fits the terminal's size, through one CP437 table
// and one attribute map, sent with one write for what changed.
#pragma once
#include <optional>
#include <string>

#include "platform/pc/attrmap.h"
#include "platform/pc/keyboard.h"
#include "platform/picture.h"
#include "platform/pictures/picture_cells.h"
#include "platform/terminal/cell_encoder.h"
#include "platform/terminal/key_sequences.h"
#include "platform/terminal/screen_view.h"

namespace terminal_frames {

class Frames {
 public:
  Frames(attrmap::Depth depth, int colours, bool utf8);

  // Sends what changed since the last frame at the size last taken. Never
  // throws: it may show a frame from a destructor.
  void Show();
  // Takes the terminal's size now; the next frame sends every cell.
  void Resize();
  // The terminal's cells are unknown (its screen was switched or cleared).
  void ForgetCells() { encoder_.Forget(); }

  // The picture is shown instead of the text memory until EndPicture; false
  // when this terminal cannot show it.
  bool ShowPicture(const picture::Picture& picture);
  void EndPicture();

  // True while keys typed would reach a screen the user cannot see.
  bool DropsKeys() const;
  // A mouse report as a cell of the screen through the view.
  std::optional<keyboard::MouseEvent> OnScreen(const key_sequences::MouseReport& report) const;
  // The last screen as text for the terminal given back.
  std::string LastScreen() const;

 private:
  void ForgetShown();
  void Send(bool cursorVisible);
  bool ChangeView(const screen_view::View& view);
  void DrawPicture();
  void ShowTooSmall();
  bool TooSmall() const;
  char32_t Glyph(uint8_t ch) const;
  cell_encoder::Style StyleOf(uint8_t attr) const;

  attrmap::Depth depth_;
  bool utf8_;
  picture_cells::Pixels pixels_ = picture_cells::Pixels::None;
  const picture::Picture* picture_ = nullptr;  // shown instead of the text memory while set
  bool pictureDrawn_ = false;
  screen_view::View view_{};
  bool viewKnown_ = false;  // false: the terminal shows nothing of ours yet
  cell_encoder::Encoder encoder_;
  int cursorRow_ = 0, cursorColumn_ = 0;
};

}  // namespace terminal_frames
