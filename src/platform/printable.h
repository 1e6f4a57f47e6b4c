// SPDX-License-Identifier: MIT
// Text that is printed on a terminal outside the program's screen, such as
// the run-time error line on stderr after the terminal has been given back:
// it may hold a file name, whose bytes must never act as terminal controls.
#pragma once
#include <string>
#include <string_view>

namespace printable {

// The text with every byte that could act as a control written as an escape:
//   \a \b \t \n \r   for bytes 07h, 08h, 09h, 0Ah, 0Dh
//   \033             for ESC
//   \xhh             (two lower-case hex digits) for the other bytes below
//                    20h, for 7Fh, for each byte of a C1 control U+0080..U+009F
//                    or of an unseen format character (IsUnseenFormat), and
//                    for each byte that is not part of valid UTF-8 (a lone
//                    9Bh is a CSI on some terminals)
// Printable ASCII and valid UTF-8 of printable characters stay as they are.
// A backslash stays as it is unless what follows it would read as an escape
// (another backslash, an escape, or one of a b t n r x 0-7); then it is
// written as \\. So "C:\SETS\X.SET" is unchanged, and the result can always
// be read back to the bytes it came from.
std::string Escaped(std::string_view text);

// A character that shows nothing of its own and changes what is around it:
// zero-width ones (U+200B..U+200D, U+2060..U+2064, U+FEFF), the marks and
// embeddings of bidirectional text (U+061C, U+200E, U+200F, U+202A..U+202E,
// U+2066..U+2069), the line and paragraph separators and the other format
// characters of U+206A..U+206F and U+FFF9..U+FFFB. Echoed raw, "12" and
// "1<U+200B>2" look alike, and U+202E turns the rest of the line around.
bool IsUnseenFormat(char32_t ch);

}  // namespace printable
