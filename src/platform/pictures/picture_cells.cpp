// SPDX-License-Identifier: MIT
// The only file that knows libchafa, which it loads itself (kLibrary). Chafa scales the 640 x 200 picture onto
// the canvas itself; 80 x 25 cells of 8 x 8 pixels take it one to one.
// Kitty gets the picture itself (kitty_image), not chafa's rendering of it.
// Every decision about the terminal comes from the envp passed in, never
// from the process's own environment, so each can be tried in a test.
#include "platform/pictures/picture_cells.h"

#include <chafa.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/own_library.h"
#include "platform/pictures/kitty_image.h"

namespace picture_cells {
namespace {

// libchafa (and glib and pcre2 with it) is loaded on the first picture, not
// by every process: the shell commands and --version never draw one. Each
// function is looked up by the name and the type its header gives it.
#define CARDOLOG_CHAFA_FUNCTIONS \
  X(chafa_canvas_config_new) \
  X(chafa_canvas_config_set_bg_color) \
  X(chafa_canvas_config_set_canvas_mode) \
  X(chafa_canvas_config_set_cell_geometry) \
  X(chafa_canvas_config_set_dither_mode) \
  X(chafa_canvas_config_set_fg_color) \
  X(chafa_canvas_config_set_geometry) \
  X(chafa_canvas_config_set_pixel_mode) \
  X(chafa_canvas_config_set_preprocessing_enabled) \
  X(chafa_canvas_config_set_symbol_map) \
  X(chafa_canvas_config_set_work_factor) \
  X(chafa_canvas_config_unref) \
  X(chafa_canvas_draw_all_pixels) \
  X(chafa_canvas_get_char_at) \
  X(chafa_canvas_new) \
  X(chafa_canvas_print) \
  X(chafa_canvas_unref) \
  X(chafa_set_n_threads) \
  X(chafa_symbol_map_add_by_range) \
  X(chafa_symbol_map_add_by_tags) \
  X(chafa_symbol_map_new) \
  X(chafa_symbol_map_unref) \
  X(chafa_term_db_detect) \
  X(chafa_term_db_get_default) \
  X(chafa_term_info_have_seq) \
  X(chafa_term_info_unref) \
  X(g_string_free) \

struct Chafa {
#define X(name) decltype(&::name) name = nullptr;
  CARDOLOG_CHAFA_FUNCTIONS
#undef X
  bool loaded = false;
  std::string why;  // the loader's words when it is not loaded
};

const Chafa& Lib() {
  static const Chafa chafa = [] {
    Chafa lib;
    own_library::Library library(kLibrary);
#define X(name) library.Find(lib.name, #name);
    CARDOLOG_CHAFA_FUNCTIONS
#undef X
    if (library.Complete()) {
      lib.loaded = true;
      return lib;
    }
    Chafa none;
    none.why = library.Why();
    return none;
  }();
  return chafa;
}


// One picture of 80 x 25 cells needs no pool of worker threads: one thread
// keeps the program's memory and start-up small.
void UseOneThread() {
  static const bool once = [] {
    Lib().chafa_set_n_threads(1);
    return true;
  }();
  (void)once;
}

constexpr guint32 kInk = 0xFFFFFF;
constexpr guint32 kPaper = 0x000000;

// Where the picture goes on kColumns x rows cells: its own 80 x 25 shape,
// as large as fits, centred.
struct Place {
  int left = 0, top = 0, columns = 0, rows = 0;
};

Place Fit(int rows) {
  if (rows >= kRows) return {0, (rows - kRows) / 2, kColumns, kRows};
  const int columns = (kColumns * rows + kRows / 2) / kRows;
  return {(kColumns - columns) / 2, 0, columns, rows};
}

std::optional<std::string_view> Env(char** envp, std::string_view name) {
  for (char** entry = envp; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (text.size() > name.size() && text.starts_with(name) && text[name.size()] == '=')
      return text.substr(name.size() + 1);
  }
  return std::nullopt;
}

// A multiplexer passes the outer terminal's variables on but not its image
// sequences: tmux 3.3 has no sixel, screen prints it as text.
bool InMultiplexer(char** envp) {
  const std::string_view term = Env(envp, "TERM").value_or("");
  return Env(envp, "TMUX") || Env(envp, "STY") || term.starts_with("screen") || term.starts_with("tmux");
}

void AddSymbols(ChafaSymbolMap* map, SymbolSet set) {
  Lib().chafa_symbol_map_add_by_range(map, U' ', U' ');
  switch (set) {
    case SymbolSet::Blocks:
      Lib().chafa_symbol_map_add_by_range(map, 0x2580, 0x259F);
      break;
    case SymbolSet::Cp437Blocks:
      for (const gunichar ch : {0x2580, 0x2584, 0x2588, 0x258C, 0x2590}) Lib().chafa_symbol_map_add_by_range(map, ch, ch);
      Lib().chafa_symbol_map_add_by_range(map, 0x2591, 0x2593);
      break;
    case SymbolSet::Sextants:
      // By tags, as the picture has always been drawn with this set.
      Lib().chafa_symbol_map_add_by_tags(map, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_BLOCK |
                                                                     CHAFA_SYMBOL_TAG_SEXTANT));
      break;
  }
}

ChafaCanvas* Draw(const picture::Picture& picture, ChafaCanvasConfig* config, const Place& place) {
  Lib().chafa_canvas_config_set_geometry(config, place.columns, place.rows);
  Lib().chafa_canvas_config_set_fg_color(config, kInk);
  Lib().chafa_canvas_config_set_bg_color(config, kPaper);
  Lib().chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  Lib().chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  Lib().chafa_canvas_config_set_work_factor(config, 1.0f);
  ChafaCanvas* canvas = Lib().chafa_canvas_new(config);
  std::vector<uint8_t> rgba(picture::Picture::kPixels * 4);
  for (std::size_t i = 0; i < picture::Picture::kPixels; ++i) {
    const uint8_t level = picture.Lit(i) ? 255 : 0;
    rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = level;
    rgba[i * 4 + 3] = 255;
  }
  Lib().chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), picture::Picture::kWidth,
                               picture::Picture::kHeight, picture::Picture::kWidth * 4);
  return canvas;
}

Pixels KindOf(ChafaTermInfo* info) {
  if (Lib().chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return Pixels::Kitty;
  if (Lib().chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return Pixels::Sixel;
  return Pixels::None;
}

std::string CursorTo(const Place& place, int top, int left) {
  return "\x1b[" + std::to_string(top + place.top + 1) + ";" + std::to_string(left + place.left + 1) + "H";
}

std::string Sixels(const picture::Picture& picture, char** envp, const Place& place, int cellWidth,
                   int cellHeight) {
  char* noEnv[] = {nullptr};
  ChafaTermInfo* info = Lib().chafa_term_db_detect(Lib().chafa_term_db_get_default(), envp != nullptr ? envp : noEnv);
  ChafaCanvasConfig* config = Lib().chafa_canvas_config_new();
  Lib().chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  Lib().chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
  Lib().chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
  ChafaCanvas* canvas = Draw(picture, config, place);
  GString* printed = Lib().chafa_canvas_print(canvas, info);
  std::string out(printed->str, printed->len);
  Lib().g_string_free(printed, TRUE);
  Lib().chafa_canvas_unref(canvas);
  Lib().chafa_canvas_config_unref(config);
  Lib().chafa_term_info_unref(info);
  return out;
}

}  // namespace

bool Available() { return Lib().loaded; }

std::string WhyUnavailable() { return Lib().why; }

SymbolSet ChooseSymbolSet(char** envp) {
  // The Linux console's font has none of the sextants (nor the quadrants),
  // so there even CARDOLOG_SYMBOLS=sextant gives its blocks. Its terminfo
  // names (linux-16color, linux2.6, ...) all start with "linux".
  if (Env(envp, "TERM").value_or("").starts_with("linux")) return SymbolSet::Cp437Blocks;
  if (Env(envp, "CARDOLOG_SYMBOLS") == "sextant") return SymbolSet::Sextants;
  return SymbolSet::Blocks;
}

Symbols ToSymbols(const picture::Picture& picture, int rows, SymbolSet set) {
  if (rows < 1 || !Available()) return {};
  UseOneThread();
  const Place place = Fit(rows);
  ChafaSymbolMap* map = Lib().chafa_symbol_map_new();
  AddSymbols(map, set);
  ChafaCanvasConfig* config = Lib().chafa_canvas_config_new();
  Lib().chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
  Lib().chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
  Lib().chafa_canvas_config_set_symbol_map(config, map);
  ChafaCanvas* canvas = Draw(picture, config, place);
  Symbols symbols(static_cast<std::size_t>(kColumns) * rows, U' ');
  for (int y = 0; y < place.rows; ++y)
    for (int x = 0; x < place.columns; ++x)
      symbols[(place.top + y) * kColumns + place.left + x] = Lib().chafa_canvas_get_char_at(canvas, x, y);
  Lib().chafa_canvas_unref(canvas);
  Lib().chafa_canvas_config_unref(config);
  Lib().chafa_symbol_map_unref(map);
  return symbols;
}

Pixels DetectPixels(char** envp) {
  if (InMultiplexer(envp) || !Available()) return Pixels::None;
  UseOneThread();
  char* noEnv[] = {nullptr};
  ChafaTermInfo* info = Lib().chafa_term_db_detect(Lib().chafa_term_db_get_default(), envp != nullptr ? envp : noEnv);
  const Pixels kind = KindOf(info);
  Lib().chafa_term_info_unref(info);
  return kind;
}

std::string PixelImage(const picture::Picture& picture, char** envp, int rows, int cellWidth, int cellHeight,
                       int top, int left) {
  const Pixels kind = DetectPixels(envp);
  if (kind == Pixels::None || rows < 1) return {};
  const Place place = Fit(rows);
  const std::string image = kind == Pixels::Kitty ? kitty_image::Encode(picture, place.columns, place.rows)
                                                  : Sixels(picture, envp, place, cellWidth, cellHeight);
  return image.empty() ? image : CursorTo(place, top, left) + image;
}

std::string PixelErase(Pixels kind) { return kind == Pixels::Kitty ? "\x1b_Ga=d\x1b\\" : ""; }

}  // namespace picture_cells
