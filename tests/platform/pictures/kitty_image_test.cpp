// SPDX-License-Identifier: MIT
// The kitty image read back as a kitty terminal would read it.
#include "platform/pictures/kitty_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picture_fixtures.h"

namespace {

using picture::Picture;
using picture_fixtures::Fixture;
using picture_fixtures::FullInk;

// Encodes a picture with kitty_image::Encode and undoes the result step by step, so the comparison
// is by pixels and not by stored bytes. KittyChunks splits the escape sequences into keys and
// payloads, FromBase64 decodes the joined payloads, and zlib inflates them into RGB bytes that are
// held against Picture::At. Both helpers return nullopt for input they cannot parse, and the test
// asserts on that before it goes on. The same test body runs for each KittyCase.
std::optional<std::vector<uint8_t>> FromBase64(std::string_view text) {
  static constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    uint32_t bits = 0;
    int pad = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char ch = text[i + j];
      const std::size_t digit = kDigits.find(ch);
      // Padding counts only in the last two places of the last group. An '=' elsewhere falls
      // through to the refusal because it is not among the digits, and so does a digit after
      // padding, as in "QQ=A".
      if (ch == '=' && i + 4 == text.size() && j >= 2) ++pad;
      else if (digit == std::string_view::npos || pad > 0) return std::nullopt;
      bits = bits << 6 | (ch == '=' ? 0 : static_cast<uint32_t>(digit));
    }
    // Four digits of six bits make 24 bits, and each '=' takes one byte off the end: "QUI=" gives
    // 0x414200 with one pad, so only 0x41 and 0x42 are kept.
    out.push_back(static_cast<uint8_t>(bits >> 16));
    if (pad < 2) out.push_back(static_cast<uint8_t>(bits >> 8));
    if (pad < 1) out.push_back(static_cast<uint8_t>(bits));
  }
  return out;
}

struct KittyChunk {
  std::map<std::string, std::string> keys;
  std::string payload;
};

// The APC sequences of the image, split up; nullopt if anything else is there.
std::optional<std::vector<KittyChunk>> KittyChunks(std::string_view text) {
  std::vector<KittyChunk> chunks;
  while (!text.empty()) {
    if (!text.starts_with("\x1b_G")) return std::nullopt;
    const std::size_t end = text.find("\x1b\\");
    const std::size_t semicolon = text.find(';');
    // A missing semicolon is npos, the largest value, so this comparison refuses that too.
    if (end == std::string_view::npos || semicolon > end) return std::nullopt;
    KittyChunk chunk;
    std::string_view control = text.substr(3, semicolon - 3);
    while (!control.empty()) {
      const std::size_t comma = std::min(control.find(','), control.size());
      const std::string_view pair = control.substr(0, comma);
      const std::size_t equals = pair.find('=');
      if (equals == std::string_view::npos) return std::nullopt;
      // emplace reports false for a key already there, so a repeated key is refused instead of
      // silently dropped.
      if (!chunk.keys.emplace(pair.substr(0, equals), pair.substr(equals + 1)).second) return std::nullopt;
      // The last pair has no comma after it, so comma + 1 would be one past the end, and
      // remove_prefix must not go beyond the size.
      control.remove_prefix(std::min(comma + 1, control.size()));
    }
    chunk.payload = text.substr(semicolon + 1, end - semicolon - 1);
    chunks.push_back(chunk);
    text.remove_prefix(end + 2);
  }
  return chunks;
}

struct KittyCase {
  const char* name;
  Picture (*picture)();
  int columns, rows;
};

class KittyImage : public ::testing::TestWithParam<KittyCase> {};

// Read back as a kitty terminal would: the chunks' keys, then the joined
// payload decoded and inflated into the picture's own pixels.
TEST_P(KittyImage, ReadsBackAsThePicturesOwnPixels) {
  const KittyCase& c = GetParam();
  const Picture picture = c.picture();
  const std::string image = kitty_image::Encode(picture, c.columns, c.rows);
  RecordProperty("bytes", static_cast<int>(image.size()));
  const auto chunks = KittyChunks(image);
  ASSERT_TRUE(chunks.has_value()) << "not a row of kitty APC sequences";
  ASSERT_FALSE(chunks->empty());

  const std::map<std::string, std::string> expected = {
      {"a", "T"},  {"f", "24"}, {"s", "640"}, {"v", "200"}, {"o", "z"},
      {"c", std::to_string(c.columns)}, {"r", std::to_string(c.rows)}, {"q", "2"},   {"C", "1"},   {"m", chunks->size() == 1 ? "0" : "1"}};
  // The maps are compared whole, so an extra key fails as well as a missing one.
  EXPECT_EQ(chunks->front().keys, expected);
  std::string payload;
  for (std::size_t i = 0; i < chunks->size(); ++i) {
    const KittyChunk& chunk = (*chunks)[i];
    const bool last = i + 1 == chunks->size();
    if (i > 0) {
      EXPECT_EQ(chunk.keys, (std::map<std::string, std::string>{{"m", last ? "0" : "1"}})) << "chunk " << i;
    }
    EXPECT_LE(chunk.payload.size(), 4096u) << "chunk " << i;
    // The last chunk needs no check of its own: with the others at multiples of four, FromBase64
    // refuses the joined payload if the last one is not.
    if (!last) {
      EXPECT_EQ(chunk.payload.size() % 4, 0u) << "chunk " << i;
    }
    payload += chunk.payload;
  }

  const auto compressed = FromBase64(payload);
  ASSERT_TRUE(compressed.has_value()) << "the payload is not base64";
  // One byte more than the 384000 expected, so that a stream with too many pixels shows as a wrong
  // size or a zlib error.
  std::vector<uint8_t> rgb(static_cast<std::size_t>(Picture::kWidth) * Picture::kHeight * 3 + 1);
  uLongf size = rgb.size();
  ASSERT_EQ(uncompress(rgb.data(), &size, compressed->data(), compressed->size()), Z_OK);
  ASSERT_EQ(size, rgb.size() - 1) << "not 640 x 200 RGB pixels";
  for (int y = 0; y < Picture::kHeight; ++y)
    for (int x = 0; x < Picture::kWidth; ++x) {
      const uint8_t level = picture.At(x, y) ? 255 : 0;
      const uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * Picture::kWidth + x) * 3];
      ASSERT_TRUE(pixel[0] == level && pixel[1] == level && pixel[2] == level) << "pixel (" << x << ", " << y << ")";
    }
  // A tenth of the uncompressed pixels in base64 is still far more than
  // a one-bit picture needs.
  EXPECT_LT(image.size(), rgb.size() * 4 / 3 / 10);
}

INSTANTIATE_TEST_SUITE_P(Pictures, KittyImage,
                         ::testing::Values(KittyCase{"Blank", [] { return Picture{}; }, 80, 25},
                                           KittyCase{"FullInk", FullInk, 80, 25},
                                           KittyCase{"Fixture", Fixture, 77, 24}),
                         [](const ::testing::TestParamInfo<KittyCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
