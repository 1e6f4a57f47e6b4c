// SPDX-License-Identifier: MIT
// One APC sequence per chunk of at most kChunk base64 bytes: the first
// carries every key, later ones only m=, and m=0 marks the last. kChunk is a
// multiple of 4, so every chunk but the last decodes on its own.
#include "platform/pictures/kitty_image.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/pictures/zlib_library.h"

namespace kitty_image {
namespace {

constexpr std::size_t kChunk = 4096;
constexpr uint8_t kInk = 0xFF, kPaper = 0x00;

std::vector<uint8_t> Rgb(const picture::Picture& picture) {
  std::vector<uint8_t> rgb(picture::Picture::kPixels * 3);
  for (std::size_t i = 0; i < picture::Picture::kPixels; ++i)
    rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = picture.Lit(i) ? kInk : kPaper;
  return rgb;
}

// zlib's own format (header and checksum), as o=z asks for.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& data) {
  const zlib_library::Zlib& zlib = zlib_library::Lib();
  if (!zlib.loaded) return {};
  uLongf size = zlib.compressBound(data.size());
  std::vector<uint8_t> out(size);
  if (zlib.compress2(out.data(), &size, data.data(), data.size(), Z_BEST_COMPRESSION) != Z_OK) return {};
  out.resize(size);
  return out;
}

std::string Base64(const std::vector<uint8_t>& data) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const std::size_t left = data.size() - i;
    const uint32_t bits = uint32_t{data[i]} << 16 | (left > 1 ? uint32_t{data[i + 1]} << 8 : 0) |
                          (left > 2 ? uint32_t{data[i + 2]} : 0);
    out += kDigits[bits >> 18 & 63];
    out += kDigits[bits >> 12 & 63];
    out += left > 1 ? kDigits[bits >> 6 & 63] : '=';
    out += left > 2 ? kDigits[bits & 63] : '=';
  }
  return out;
}

}  // namespace

std::string Encode(const picture::Picture& picture, int columns, int rows) {
  const std::vector<uint8_t> compressed = Compress(Rgb(picture));
  if (compressed.empty()) return {};  // out of memory or no zlib: no image rather than a broken one
  const std::string payload = Base64(compressed);
  // C=1: the image covers the screen's last row, and a cursor moved past it
  // could scroll the screen.
  const std::string keys = "a=T,f=24,s=" + std::to_string(picture::Picture::kWidth) +
                           ",v=" + std::to_string(picture::Picture::kHeight) + ",o=z,c=" +
                           std::to_string(columns) + ",r=" + std::to_string(rows) + ",C=1,q=2,";
  std::string out;
  for (std::size_t at = 0; at < payload.size(); at += kChunk) {
    const bool last = at + kChunk >= payload.size();
    out += "\x1b_G";
    if (at == 0) out += keys;
    out += last ? "m=0;" : "m=1;";
    out += std::string_view(payload).substr(at, kChunk);
    out += "\x1b\\";
  }
  return out;
}

}  // namespace kitty_image
