// SPDX-License-Identifier: MIT
// A small .jhf font written here: a space, a glyph with a pen lift, one whose
// entry continues on a second line, and broken entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pictures/hershey_font.h"
#include "scratch_dir.h"

namespace {

// Space: bounds -8..8. '!': from (0,-12) down to (0,2), pen up, a dot at
// (0,7). '"': bounds -5..5, a 4-point stroke whose last pair is on the next line.
const std::string kFont =
    "12345  1JZ\n"
    "12345  5MWRFRT RRY\n"
    "12345  5MWNFRJVF\r\n"
    "PP\n";

TEST(HersheyFont, ReadsBoundsStrokesAndContinuedEntries) {
  ScratchDir dir;
  dir.Put("f.jhf", kFont);
  const auto font = hershey_font::Load(dir / "f.jhf");
  ASSERT_TRUE(font.has_value());
  ASSERT_EQ(font->glyphs.size(), 3u);

  const hershey_font::Glyph* space = font->For(' ');
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->left, -8);
  EXPECT_EQ(space->right, 8);
  EXPECT_TRUE(space->strokes.empty());

  const hershey_font::Glyph* bang = font->For('!');
  ASSERT_NE(bang, nullptr);
  EXPECT_EQ(bang->left, -5);
  EXPECT_EQ(bang->right, 5);
  ASSERT_EQ(bang->strokes.size(), 2u) << "the pen lift splits the strokes";
  ASSERT_EQ(bang->strokes[0].size(), 2u);
  EXPECT_EQ(bang->strokes[0][0].x, 0);
  EXPECT_EQ(bang->strokes[0][0].y, -12);
  EXPECT_EQ(bang->strokes[0][1].y, 2);
  ASSERT_EQ(bang->strokes[1].size(), 1u);
  EXPECT_EQ(bang->strokes[1][0].y, 7);

  const hershey_font::Glyph* quote = font->For('"');
  ASSERT_NE(quote, nullptr);
  ASSERT_EQ(quote->strokes.size(), 1u);
  ASSERT_EQ(quote->strokes[0].size(), 4u);
  EXPECT_EQ(quote->strokes[0][3].x, -2) << "the pair from the continuation line";
  EXPECT_EQ(quote->strokes[0][3].y, -2);

  EXPECT_EQ(font->For('#'), nullptr) << "past the last entry";
  EXPECT_EQ(font->For('\n'), nullptr) << "below the first";
}

TEST(HersheyFont, BrokenFilesAreNotFonts) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"vertex count not a number", "12345 xyJZ\n"},
      {"no bounds", "12345  0\n"},
      {"fewer vertices than counted at the end of the file", "12345  5MWRFRT\n"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Put("bad.jhf", c.text);
    EXPECT_FALSE(hershey_font::Load(dir / "bad.jhf").has_value());
  }
  EXPECT_FALSE(hershey_font::Load(dir / "missing.jhf").has_value());
}

}  // namespace
