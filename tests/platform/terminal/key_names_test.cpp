// SPDX-License-Identifier: MIT
#include "platform/terminal/key_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/pc/keys.h"
#include "platform/terminal/key_sequences.h"

namespace {

using keyboard::Extended;
using keyboard::PcKey;
using keyboard::Plain;

// A key that terminfo names is the key its usual VT sequence decodes to
// (xterm's, the Linux console's for the keypad's Enter): every capability
// the backend looks up means the same key either way it arrives.
TEST(KeyNames, TerminfoCapabilitiesAreTheKeysTheirSequencesAre) {
  const std::pair<const char*, const char*> sequences[] = {
      {"kcuu1", "\x1b[A"},  {"kcud1", "\x1b[B"},  {"kcub1", "\x1b[D"},  {"kcuf1", "\x1b[C"},  {"khome", "\x1b[H"},
      {"kend", "\x1b[F"},   {"kpp", "\x1b[5~"},   {"knp", "\x1b[6~"},   {"kich1", "\x1b[2~"}, {"kdch1", "\x1b[3~"},
      {"kcbt", "\x1b[Z"},   {"kent", "\x1bOM"},   {"kfnd", "\x1b[1~"},  {"kslt", "\x1b[4~"},  {"kf1", "\x1bOP"},
      {"kf2", "\x1bOQ"},    {"kf3", "\x1bOR"},    {"kf4", "\x1bOS"},    {"kf5", "\x1b[15~"},  {"kf6", "\x1b[17~"},
      {"kf7", "\x1b[18~"},  {"kf8", "\x1b[19~"},  {"kf9", "\x1b[20~"},  {"kf10", "\x1b[21~"}, {"kf11", "\x1b[23~"},
      {"kf12", "\x1b[24~"},
  };
  // The names come from the module, not from the table, so a capability added there without a row
  // here fails instead of going unchecked.
  for (std::string_view name : key_names::CapabilityNames()) {
    const auto known = std::find_if(std::begin(sequences), std::end(sequences),
                                    [&](const auto& entry) { return name == entry.first; });
    // This has to stop the test, because known->second below would otherwise read past the end of
    // the table.
    ASSERT_NE(known, std::end(sequences)) << name << ": a capability with no sequence to check it by";
    const auto key = key_names::FromCapability(name);
    ASSERT_TRUE(key.has_value()) << name;
    EXPECT_EQ(key, key_sequences::DecodeSequence(known->second)) << name;
  }
  // The loop proves that every name has a row. Equal counts then show that no row is left over for
  // a capability that is no longer looked up.
  EXPECT_EQ(key_names::CapabilityNames().size(), std::size(sequences)) << "each capability is looked up";
  EXPECT_EQ(key_names::FromCapability("kcuu1"), Extended(keys::scan::Up));
  EXPECT_EQ(key_names::FromCapability("kf10"), Extended(keys::scan::F10));
  EXPECT_EQ(key_names::FromCapability("kent"), Plain(keys::Enter));
  // F13 and up mean other keys in other terminals; the keypad's corners are digits.
  for (const char* name : {"kf13", "kf25", "ka1", "kb2", "kmous"}) EXPECT_FALSE(key_names::FromCapability(name).has_value()) << name;
}

TEST(KeyNames, TypedCharacters) {
  struct Case {
    char32_t ch;
    PcKey key;
  };
  // Several inputs share a key: 13 and 10 are both Enter, 127 and 8 both Backspace. Characters
  // beyond ASCII become one byte, their place in code page 437: é is 0x82 and ░ is 0xB0. Zero is
  // the odd one, expected as an extended key and not as Plain(0).
  const Case cases[] = {
      {U'a', Plain('a')},   {U'7', Plain('7')},      {13, Plain(13)},        {10, Plain(13)},
      {127, Plain(8)},      {8, Plain(8)},           {9, Plain(9)},          {27, Plain(27)},
      {1, Plain(1)},        {26, Plain(26)},         {U'\u00E9', Plain(0x82)}, {U'\u2591', Plain(0xB0)},
      {0, Extended(3)},
  };
  for (const Case& c : cases) {
    auto key = key_names::FromChar(c.ch);
    // Checked before *key is read, since dereferencing an empty optional is undefined. The
    // character is printed as a number because many of these are control codes.
    ASSERT_TRUE(key.has_value()) << int(c.ch);
    EXPECT_EQ(*key, c.key) << int(c.ch);
  }
  // The euro sign has no place in code page 437, so the result must be empty and not some
  // substitute character.
  EXPECT_FALSE(key_names::FromChar(U'\u20AC').has_value());
}

TEST(KeyNames, AltLettersAndDigitsGiveTheirScanCodes) {
  const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // The scan code of the leftmost letter in each row; the others count up from it. For 'e', r is 0
  // and i is 2, which gives 16 + 2 = 18.
  const int firsts[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; rows[r][i] != 0; ++i) {
      EXPECT_EQ(key_names::FromAltChar(static_cast<char32_t>(rows[r][i])), Extended(static_cast<uint8_t>(firsts[r] + i)))
          << rows[r][i];
      // Subtracting 32 turns an ASCII small letter into its capital, 'q' (113) into 'Q' (81), and
      // both must give the same code.
      EXPECT_EQ(key_names::FromAltChar(static_cast<char32_t>(rows[r][i] - 32)), Extended(static_cast<uint8_t>(firsts[r] + i)));
    }
  // The digits run in keyboard order, so 0 comes after 9 and has the highest code, 129, not one
  // below that of 1.
  EXPECT_EQ(key_names::FromAltChar(U'1'), Extended(120));
  EXPECT_EQ(key_names::FromAltChar(U'0'), Extended(129));
}

// The BIOS gives the key's own code with Alt, whether Shift is down or not.
TEST(KeyNames, AltWithPunctuationGivesTheKeysCode) {
  // Both characters of a key share its code on a US layout: '!' gives 120 as '1' does, and ')'
  // gives 129 as '0' does.
  const std::pair<char32_t, uint8_t> cases[] = {
      {U'-', 130}, {U'_', 130}, {U'=', 131}, {U'+', 131}, {U'[', 26}, {U'{', 26}, {U']', 27},
      {U';', 39},  {U':', 39},  {U'\'', 40}, {U'"', 40},  {U'`', 41}, {U'\\', 43}, {U'|', 43},
      {U',', 51},  {U'.', 52},  {U'>', 52},  {U'/', 53},  {U'?', 53}, {U'!', 120}, {U')', 129},
      {127, 14},   {8, 14},     {13, 28},    {9, 165},
  };
  for (const auto& [ch, scan] : cases) EXPECT_EQ(key_names::FromAltChar(ch), Extended(scan)) << int(ch);
  // The last value is control code 1, not the digit '1', which does have a key.
  for (char32_t ch : {U' ', U'\u00E9', char32_t{1}}) EXPECT_FALSE(key_names::FromAltChar(ch).has_value()) << int(ch);
}

}  // namespace
