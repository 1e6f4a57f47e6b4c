// SPDX-License-Identifier: MIT
#include "app/shell/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonText, ASetsTextFromCodePage437) {
  EXPECT_EQ(json::TextString("Topps 1990"), "\"Topps 1990\"");
  EXPECT_EQ(json::TextString("Fleer \x81" "ber \xAB"), "\"Fleer über ½\"");
  // Quotes and backslashes escaped; controls as controls, escaped.
  EXPECT_EQ(json::TextString("say \"hi\" \\ now"), "\"say \\\"hi\\\" \\\\ now\"");
  EXPECT_EQ(json::TextString(std::string("a\x01\x1B\t\r\n\x7F", 7) + "b"), "\"a\\u0001\\u001b\\t\\r\\n\\u007fb\"");
  EXPECT_EQ(json::TextString(std::string(1, '\0')), "\"\\u0000\"");
  EXPECT_EQ(json::TextString(""), "\"\"");
}

TEST(JsonText, AFileNameKeepsItsUtf8AndShowsOtherBytesAsGlyphs) {
  EXPECT_EQ(json::NameString("TOPPS.SET"), "\"TOPPS.SET\"");
  EXPECT_EQ(json::NameString("Fl\xC3\xBC" "er.SET"), "\"Flüer.SET\"");
  EXPECT_EQ(json::NameString("\xE2\x82\xAC.SET"), "\"€.SET\"");  // UTF-8 that code page 437 lacks, as it is
  EXPECT_EQ(json::NameString("Fl\x81" "er.SET"), "\"Flüer.SET\"");  // an older version's code page 437 name
  EXPECT_EQ(json::NameString("a\"b\x1B.SET"), "\"a\\\"b\\u001b.SET\"");
  // C1 controls and unseen format characters as escapes, never raw.
  EXPECT_EQ(json::NameString("a\xC2\x9B" "31m\xC2\x80.SET"), "\"a\\u009b31m\\u0080.SET\"");
  EXPECT_EQ(json::NameString("x\xE2\x80\xAE" "y\xE2\x80\x8B.SET"), "\"x\\u202ey\\u200b.SET\"");
}

TEST(JsonText, RangesAsPairs) {
  EXPECT_EQ(json::Ranges({}), "[]");
  EXPECT_EQ(json::Ranges({{7, 7}}), "[[7, 7]]");
  EXPECT_EQ(json::Ranges({{2, 4}, {7, 7}, {12, 15}}), "[[2, 4], [7, 7], [12, 15]]");
}

}  // namespace
