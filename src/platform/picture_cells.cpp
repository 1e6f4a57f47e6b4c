// The only file that knows libchafa. Chafa scales the 640 x 200 picture onto
// the canvas itself; 80 x 25 cells of 8 x 8 pixels take it one to one.
#include "platform/picture_cells.h"

#include <chafa.h>

#include <cstdint>
#include <vector>

namespace picture_cells {
namespace {

// Turns a picture into terminal output by two routes that share one drawing step. ToSymbols reads
// one character per cell back from a chafa canvas; PixelImage returns a kitty or sixel escape
// string for the terminal that envp describes. Each route sets its own modes on a fresh config,
// passes it to Draw for the common settings and the pixels, then releases the chafa objects it
// made.
constexpr guint32 kInk = 0xFFFFFF;
constexpr guint32 kPaper = 0x000000;

// Widens each pixel to four bytes, so pixel 3 fills bytes 12 to 15. The buffer is sized from
// kWidth and kHeight while the loop follows picture.pixels, so the two must agree.
std::vector<uint8_t> Rgba(const graphics::Picture& picture) {
  std::vector<uint8_t> rgba(static_cast<std::size_t>(graphics::Picture::kWidth) * graphics::Picture::kHeight * 4);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint8_t level = picture.pixels[i] ? 255 : 0;
    rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = level;
    rgba[i * 4 + 3] = 255;
  }
  return rgba;
}

// The mode, symbol map and cell geometry must be on config before this call, because
// chafa_canvas_new takes a private copy of the settings. The caller owns the returned canvas and
// must unref it.
ChafaCanvas* Draw(const graphics::Picture& picture, ChafaCanvasConfig* config) {
  chafa_canvas_config_set_geometry(config, kColumns, kRows);
  chafa_canvas_config_set_fg_color(config, kInk);
  chafa_canvas_config_set_bg_color(config, kPaper);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_work_factor(config, 1.0f);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  const std::vector<uint8_t> rgba = Rgba(picture);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), graphics::Picture::kWidth,
                               graphics::Picture::kHeight, graphics::Picture::kWidth * 4);
  return canvas;
}

Pixels KindOf(ChafaTermInfo* info) {
  // Kitty is asked for first, so a terminal that has both protocols gets kitty.
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return Pixels::Kitty;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return Pixels::Sixel;
  return Pixels::None;
}

}  // namespace

Symbols ToSymbols(const graphics::Picture& picture) {
  ChafaSymbolMap* map = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(map, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_BLOCK |
                                                                 CHAFA_SYMBOL_TAG_SEXTANT));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
  chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_symbol_map(config, map);
  ChafaCanvas* canvas = Draw(picture, config);
  Symbols symbols{};
  // Cells are stored row by row: column 5 of row 2 lands at 2 * 80 + 5 = 165.
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) symbols[y * kColumns + x] = chafa_canvas_get_char_at(canvas, x, y);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(map);
  return symbols;
}

Pixels DetectPixels(char** envp) {
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), envp);
  const Pixels kind = KindOf(info);
  chafa_term_info_unref(info);
  return kind;
}

std::string PixelImage(const graphics::Picture& picture, char** envp, int cellWidth, int cellHeight) {
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), envp);
  const Pixels kind = KindOf(info);
  if (kind == Pixels::None) {
    chafa_term_info_unref(info);
    return {};
  }
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_pixel_mode(config, kind == Pixels::Kitty ? CHAFA_PIXEL_MODE_KITTY : CHAFA_PIXEL_MODE_SIXELS);
  // The cell size sets the size of the image in pixels: 80 x 25 cells of 8 x 16 give 640 x 400.
  chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
  ChafaCanvas* canvas = Draw(picture, config);
  GString* printed = chafa_canvas_print(canvas, info);
  // The text must be copied before g_string_free, which with TRUE releases the characters too.
  std::string out(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_term_info_unref(info);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  return out;
}

std::string PixelErase(Pixels kind) { return kind == Pixels::Kitty ? "\x1b_Ga=d\x1b\\" : ""; }

}  // namespace picture_cells
