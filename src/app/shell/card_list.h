// SPDX-License-Identifier: MIT
// The card numbers a command such as add takes: each NUMBER word, or without
// words one per line of standard input up to its end or a line "X". Each is
// a number or a range "A-B"; a range that reaches outside the set or whose A
// is above its B is refused whole, as is a word that is not entirely a
// number or a range, and a number with no card of the set behind it. Each
// card of what remains gets the command's own verdict line.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The typed text, padded to eight columns, two blanks, the verdict.
void VerdictLine(std::string_view typed, const std::string& verdict);

// What the command does with one card of the list (typed as typed): its
// verdict line; false when it refused the card.
using CardAction = std::function<bool(std::string_view typed, int32_t card)>;

// Runs action for every card the words (or standard input) list, the set
// synchronised and the verdicts handed over before each wait for more input.
// kDone, kRefused when some card or word was refused (the others taken), or
// kOutputFailed when standard input could not be read (said on stderr).
int ForEachListedCard(const std::vector<std::string>& words, const CardAction& action);

}  // namespace shell
