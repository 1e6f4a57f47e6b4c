/*
 * Turns what the terminal read into the ASCII and scan code pair the keyboard buffer holds. Named
 * keys go through a hash table built on first use, Alt combinations through two arrays indexed by
 * letter or digit, and plain characters through the code page 437 conversion after a few control
 * codes are settled. Input without a PC counterpart gives no value, and nothing here pushes a key
 * itself.
 */
#include "platform/keydecode.h"

#include <string>
#include <unordered_map>

#include "platform/cp437.h"

namespace keydecode {
namespace {

using keyboard::Extended;
using keyboard::PcKey;
using keyboard::Plain;

const std::unordered_map<std::string_view, PcKey>& NamedKeys() {
  static const std::unordered_map<std::string_view, PcKey> table = [] {
    // The map's keys only view their text, so that text must outlive the map: the literals do, and
    // names below is static for the same reason.
    std::unordered_map<std::string_view, PcKey> t = {
        {"KEY_UP", Extended(72)},     {"KEY_DOWN", Extended(80)},  {"KEY_LEFT", Extended(75)},
        {"KEY_RIGHT", Extended(77)},  {"KEY_HOME", Extended(71)},  {"KEY_END", Extended(79)},
        {"KEY_PPAGE", Extended(73)},  {"KEY_NPAGE", Extended(81)}, {"KEY_IC", Extended(82)},
        {"KEY_DC", Extended(83)},     {"KEY_BTAB", Extended(15)},  {"KEY_BACKSPACE", Plain(8)},
        {"KEY_ENTER", Plain(13)},
        // The keypad's own names where the terminal sends them.
        {"KEY_A1", Extended(71)},     {"KEY_A3", Extended(73)},    {"KEY_B2", Extended(76)},
        {"KEY_C1", Extended(79)},     {"KEY_C3", Extended(81)},    {"KEY_FIND", Extended(71)},
        {"KEY_SELECT", Extended(79)},
        // Ctrl with the cursor keys (xterm's modifier 5).
        {"kLFT5", Extended(115)},     {"kRIT5", Extended(116)},    {"kEND5", Extended(117)},
        {"kNXT5", Extended(118)},     {"kHOM5", Extended(119)},    {"kPRV5", Extended(132)},
        {"kUP5", Extended(141)},      {"kDN5", Extended(145)},
    };
    // F1-F10 are 59-68, F11-F12 133-134; the terminal's F13-F22 are Shift+F1-F10 (84-93),
    // F25-F34 Ctrl+F1-F10 (94-103).
    static const std::string names[] = {
        "KEY_F(1)",  "KEY_F(2)",  "KEY_F(3)",  "KEY_F(4)",  "KEY_F(5)",  "KEY_F(6)",  "KEY_F(7)",
        "KEY_F(8)",  "KEY_F(9)",  "KEY_F(10)", "KEY_F(11)", "KEY_F(12)", "KEY_F(13)", "KEY_F(14)",
        "KEY_F(15)", "KEY_F(16)", "KEY_F(17)", "KEY_F(18)", "KEY_F(19)", "KEY_F(20)", "KEY_F(21)",
        "KEY_F(22)", "KEY_F(25)", "KEY_F(26)", "KEY_F(27)", "KEY_F(28)", "KEY_F(29)", "KEY_F(30)",
        "KEY_F(31)", "KEY_F(32)", "KEY_F(33)", "KEY_F(34)"};
    // Paired with names by position, so an entry added to one list needs its partner at the same
    // index in the other: index 12 is KEY_F(13) with 84, index 22 is KEY_F(25) with 94.
    static constexpr uint8_t codes[] = {59, 60, 61, 62, 63,  64,  65,  66,  67,  68,  133,
                                        134, 84, 85, 86, 87,  88,  89,  90,  91,  92,  93,
                                        94,  95, 96, 97, 98,  99,  100, 101, 102, 103};
    for (std::size_t i = 0; i < std::size(codes); ++i) t.emplace(names[i], Extended(codes[i]));
    return t;
  }();
  return table;
}

// Alt+letter scan codes in alphabetical order, Alt+digit 1..9, 0.
constexpr uint8_t kAltLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// Indexed by the digit's value, so the entry for 0 comes first: '0' gives 129, '1' gives 120 and
// '9' gives 128.
constexpr uint8_t kAltDigits[10] = {129, 120, 121, 122, 123, 124, 125, 126, 127, 128};

}  // namespace

std::optional<PcKey> FromKeyName(std::string_view name) {
  const auto& table = NamedKeys();
  auto it = table.find(name);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

std::optional<PcKey> FromChar(char32_t ch) {
  if (ch == 0) return Extended(3);  // Ctrl+@ is the PC's Ctrl+2
  // Line feed and carriage return both become Enter, so Ctrl+J cannot be told from it.
  if (ch == 10 || ch == 13) return Plain(13);
  if (ch == 127 || ch == 8) return Plain(8);
  const auto byte = cp437::FromUnicode(ch);
  if (!byte) return std::nullopt;
  return Plain(*byte);
}

std::optional<PcKey> FromAltChar(char32_t ch) {
  // Both cases share one scan code: 'c' and 'C' are index 2, which gives 46.
  if (ch >= 'a' && ch <= 'z') return Extended(kAltLetters[ch - 'a']);
  if (ch >= 'A' && ch <= 'Z') return Extended(kAltLetters[ch - 'A']);
  if (ch >= '0' && ch <= '9') return Extended(kAltDigits[ch - '0']);
  return std::nullopt;
}

}  // namespace keydecode
