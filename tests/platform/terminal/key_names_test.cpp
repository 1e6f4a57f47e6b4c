// SPDX-License-Identifier: MIT
#include "platform/terminal/key_names.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using keyboard::Extended;
using keyboard::PcKey;
using keyboard::Plain;

TEST(KeyDecode, TerminfoCapabilitiesBecomeExtendedKeys) {
  struct Case {
    const char* name;
    PcKey key;
  };
  const Case cases[] = {
      {"kcuu1", Extended(72)}, {"kcud1", Extended(80)}, {"kcub1", Extended(75)}, {"kcuf1", Extended(77)},
      {"khome", Extended(71)}, {"kend", Extended(79)},  {"kpp", Extended(73)},   {"knp", Extended(81)},
      {"kich1", Extended(82)}, {"kdch1", Extended(83)}, {"kf1", Extended(59)},   {"kf10", Extended(68)},
      {"kf11", Extended(133)}, {"kf12", Extended(134)}, {"kcbt", Extended(15)},  {"kent", Plain(13)},
  };
  for (const Case& c : cases) {
    auto key = key_names::FromCapability(c.name);
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(*key, c.key) << c.name;
  }
  // F13 and up mean other keys in other terminals; the keypad's corners are digits.
  for (const char* name : {"kf13", "kf25", "ka1", "kb2", "kmous"}) EXPECT_FALSE(key_names::FromCapability(name).has_value()) << name;
}

TEST(KeyDecode, TypedCharacters) {
  struct Case {
    char32_t ch;
    PcKey key;
  };
  const Case cases[] = {
      {U'a', Plain('a')},   {U'7', Plain('7')},      {13, Plain(13)},        {10, Plain(13)},
      {127, Plain(8)},      {8, Plain(8)},           {9, Plain(9)},          {27, Plain(27)},
      {1, Plain(1)},        {26, Plain(26)},         {U'\u00E9', Plain(0x82)}, {U'\u2591', Plain(0xB0)},
      {0, Extended(3)},
  };
  for (const Case& c : cases) {
    auto key = key_names::FromChar(c.ch);
    ASSERT_TRUE(key.has_value()) << int(c.ch);
    EXPECT_EQ(*key, c.key) << int(c.ch);
  }
  EXPECT_FALSE(key_names::FromChar(U'\u20AC').has_value());
}

TEST(KeyDecode, AltLettersAndDigitsGiveTheirScanCodes) {
  const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  const int firsts[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; rows[r][i] != 0; ++i) {
      EXPECT_EQ(key_names::FromAltChar(static_cast<char32_t>(rows[r][i])), Extended(static_cast<uint8_t>(firsts[r] + i)))
          << rows[r][i];
      EXPECT_EQ(key_names::FromAltChar(static_cast<char32_t>(rows[r][i] - 32)), Extended(static_cast<uint8_t>(firsts[r] + i)));
    }
  EXPECT_EQ(key_names::FromAltChar(U'1'), Extended(120));
  EXPECT_EQ(key_names::FromAltChar(U'0'), Extended(129));
}

// The BIOS gives the key's own code with Alt, whether Shift is down or not.
TEST(KeyDecode, AltWithPunctuationGivesTheKeysCode) {
  const std::pair<char32_t, uint8_t> cases[] = {
      {U'-', 130}, {U'_', 130}, {U'=', 131}, {U'+', 131}, {U'[', 26}, {U'{', 26}, {U']', 27},
      {U';', 39},  {U':', 39},  {U'\'', 40}, {U'"', 40},  {U'`', 41}, {U'\\', 43}, {U'|', 43},
      {U',', 51},  {U'.', 52},  {U'>', 52},  {U'/', 53},  {U'?', 53}, {U'!', 120}, {U')', 129},
      {127, 14},   {8, 14},     {13, 28},    {9, 165},
  };
  for (const auto& [ch, scan] : cases) EXPECT_EQ(key_names::FromAltChar(ch), Extended(scan)) << int(ch);
  for (char32_t ch : {U' ', U'\u00E9', char32_t{1}}) EXPECT_FALSE(key_names::FromAltChar(ch).has_value()) << int(ch);
}

}  // namespace
