// SPDX-License-Identifier: MIT
// The run-time error line as it may go to a terminal: no byte of it acts as
// a control, printable text stays as it is, and the bytes can be read back.
#include "platform/printable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Runs printable::Escaped over a table of inputs with their exact expected output, then over each
// of the 256 byte values for the general rule. The table fixes the spelling of the escapes and
// what passes unchanged; the loop looks only for bytes outside printable ASCII.
struct EscapeCase {
  const char* name;
  // Held as std::string and not as C strings, since an input may contain a zero byte.
  std::string text, escaped;
};

// GoogleTest finds this by argument type and prints the case's name, so the raw control bytes in
// the text do not reach the test output.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class Escaped : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escaped, WritesControlsAsEscapes) { EXPECT_EQ(printable::Escaped(GetParam().text), GetParam().escaped); }

// A backslash is doubled only where the next character would make it read as an escape: of the two
// in "TwoBackslashes" the first is doubled and the second, before S, is not. Literals are split
// after some hex escapes because a following hex digit would be taken into the escape.
INSTANTIATE_TEST_SUITE_P(
    Printable, Escaped,
    ::testing::Values(
        EscapeCase{"PlainMessage", "Runtime error 2 at open CARDS.INF", "Runtime error 2 at open CARDS.INF"},
        EscapeCase{"CommonControls", "a\ab\bc\td\ne\rf", "a\\ab\\bc\\td\\ne\\rf"},
        EscapeCase{"Escape", "\x1b]0;pwned\x07\x1b[31mX.INF", "\\033]0;pwned\\a\\033[31mX.INF"},
        EscapeCase{"OtherLowBytesAndDelete", std::string("\x00\x01\x1f\x7f", 4), "\\x00\\x01\\x1f\\x7f"},
        EscapeCase{"LoneC1Byte", "x\x9b" "31m", "x\\x9b31m"},
        EscapeCase{"EncodedC1Control", "x\xC2\x9B" "31m", "x\\xc2\\x9b31m"},
        EscapeCase{"CodePage437Bytes", "\x82t\x82.INF", "\\x82t\\x82.INF"},
        EscapeCase{"CutOffUtf8", "ab\xC3", "ab\\xc3"},
        EscapeCase{"Utf8StaysAsItIs", "\xC3\x9Cmlaut \xE2\x95\x94 \xF0\x9F\x83\x8F.INF",
                   "\xC3\x9Cmlaut \xE2\x95\x94 \xF0\x9F\x83\x8F.INF"},
        EscapeCase{"ZeroWidthSpaceBetweenDigits", "1\xE2\x80\x8B" "2", "1\\xe2\\x80\\x8b2"},
        EscapeCase{"RightToLeftOverride", "\xE2\x80\xAE" "TES.exe", "\\xe2\\x80\\xaeTES.exe"},
        EscapeCase{"BidiIsolateAndByteOrderMark", "\xE2\x81\xA6" "a\xEF\xBB\xBF",
                   "\\xe2\\x81\\xa6a\\xef\\xbb\\xbf"},
        EscapeCase{"NoBreakSpaceIsPrintable", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},
        EscapeCase{"BackslashBeforePlainText", "C:\\SETS\\X.SET", "C:\\SETS\\X.SET"},
        EscapeCase{"BackslashAtTheEnd", "dir\\", "dir\\"},
        EscapeCase{"BackslashBeforeAnEscapeLetter", "dir\\new\\a1\\x", "dir\\\\new\\\\a1\\\\x"},
        EscapeCase{"BackslashBeforeAnOctalDigit", "\\0\\7\\8", "\\\\0\\\\7\\8"},
        EscapeCase{"BackslashBeforeAControl", "\\\n", "\\\\\\n"},
        EscapeCase{"TwoBackslashes", "\\\\S", "\\\\\\S"},
        EscapeCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<EscapeCase>& param) { return std::string(param.param.name); });

// Every byte value, alone and between letters: the result is printable
// ASCII or UTF-8 of printable characters only.
TEST(Printable, NoByteValueComesOutAsAControl) {
  for (int b = 0; b < 256; ++b) {
    // A lone byte from 0x80 up between two letters is never valid UTF-8, so the output must be
    // ASCII throughout.
    const std::string out = printable::Escaped("a" + std::string(1, static_cast<char>(b)) + "b");
    for (const char ch : out) {
      // Where char is signed, bytes from 0x80 up would be negative and slip under the 0x80 limit.
      const auto byte = static_cast<uint8_t>(ch);
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F && byte < 0x80) << "byte " << b << " gave " << out;
    }
  }
}

}  // namespace
