/*
 * Checks how terminal input turns into PC keys along three paths: by key name, by typed character
 * and by a character held with Alt. Each path gives an optional holding a Plain character or an
 * Extended scan code, and it is empty for input that has no PC key. The tests keep no state
 * between them.
 */
#include "platform/keydecode.h"

#include <gtest/gtest.h>

namespace {

using keyboard::Extended;
using keyboard::PcKey;
using keyboard::Plain;

TEST(KeyDecode, NamedKeysBecomeExtendedKeys) {
  struct Case {
    const char* name;
    PcKey key;
  };
  const Case cases[] = {
      {"KEY_UP", Extended(72)},    {"KEY_DOWN", Extended(80)}, {"KEY_LEFT", Extended(75)},
      {"KEY_RIGHT", Extended(77)}, {"KEY_HOME", Extended(71)}, {"KEY_END", Extended(79)},
      {"KEY_PPAGE", Extended(73)}, {"KEY_NPAGE", Extended(81)}, {"KEY_IC", Extended(82)},
      {"KEY_DC", Extended(83)},    {"KEY_F(1)", Extended(59)}, {"KEY_F(2)", Extended(60)},
      {"KEY_F(10)", Extended(68)}, {"KEY_F(11)", Extended(133)}, {"KEY_F(12)", Extended(134)},
      {"KEY_F(13)", Extended(84)}, {"KEY_BACKSPACE", Plain(8)}, {"KEY_ENTER", Plain(13)},
      {"KEY_BTAB", Extended(15)},  {"kLFT5", Extended(115)},
  };
  for (const Case& c : cases) {
    auto key = keydecode::FromKeyName(c.name);
    // Stops the test here, because the next line reads the optional and doing that on an empty one
    // is undefined.
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(*key, c.key) << c.name;
  }
  EXPECT_FALSE(keydecode::FromKeyName("KEY_MOUSE").has_value());
}

TEST(KeyDecode, TypedCharacters) {
  struct Case {
    char32_t ch;
    PcKey key;
  };
  // Several inputs fold into one key: 10 and 13 both give Enter, 127 and 8 both give Backspace.
  // Characters beyond ASCII become their code page 437 bytes, so U+00E9 gives 0x82.
  const Case cases[] = {
      {U'a', Plain('a')},   {U'7', Plain('7')},      {13, Plain(13)},        {10, Plain(13)},
      {127, Plain(8)},      {8, Plain(8)},           {9, Plain(9)},          {27, Plain(27)},
      {1, Plain(1)},        {26, Plain(26)},         {U'\u00E9', Plain(0x82)}, {U'\u2591', Plain(0xB0)},
      {0, Extended(3)},
  };
  for (const Case& c : cases) {
    auto key = keydecode::FromChar(c.ch);
    ASSERT_TRUE(key.has_value()) << int(c.ch);
    EXPECT_EQ(*key, c.key) << int(c.ch);
  }
  // The euro sign has no place in code page 437, so there is no key to give.
  EXPECT_FALSE(keydecode::FromChar(U'\u20AC').has_value());
}

TEST(KeyDecode, AltLettersAndDigitsGiveTheirScanCodes) {
  const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // The scan code of each row's first letter. Codes run on along a row, so 'e', third in the top
  // row, is 16 + 2 = 18.
  const int firsts[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; rows[r][i] != 0; ++i) {
      EXPECT_EQ(keydecode::FromAltChar(static_cast<char32_t>(rows[r][i])), Extended(static_cast<uint8_t>(firsts[r] + i)))
          << rows[r][i];
      // Subtracting 32 gives the capital letter in ASCII, which must give the same scan code.
      EXPECT_EQ(keydecode::FromAltChar(static_cast<char32_t>(rows[r][i] - 32)), Extended(static_cast<uint8_t>(firsts[r] + i)));
    }
  EXPECT_EQ(keydecode::FromAltChar(U'1'), Extended(120));
  // Zero follows the keyboard's order, nine above '1', and not the digit's value.
  EXPECT_EQ(keydecode::FromAltChar(U'0'), Extended(129));
  EXPECT_FALSE(keydecode::FromAltChar(U'[').has_value());
}

}  // namespace
