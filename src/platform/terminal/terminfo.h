// SPDX-License-Identifier: MIT
// The terminal's description in the terminal database: the one place that
// knows curses (its terminfo part, nothing of its screens).
#pragma once
#include <string>

#include "platform/terminal/cell_encoder.h"
#include "platform/terminal/key_sequences.h"

namespace terminfo {

enum class Entry { Found, Unknown, Unusable };
// Loads the description of $TERM for the terminal on fd: Unknown when the
// database has none (or TERM is unset), Unusable for a hardcopy terminal.
Entry Setup(int fd);
// A string capability as the description has it, empty when the terminal
// has none: for the keys, which the terminal sends.
std::string String(const char* name);
// A string capability to send, its padding marks never sent as text: left
// out on a pseudo-terminal and on a terminal with XON/XOFF flow control or
// without a pad character, where no padding is wanted; elsewhere done by
// tputs at the terminal's speed. Empty when there is none.
std::string Output(const char* name);
// A string capability to send, with its parameters filled in, padded as Output.
std::string WithParameters(const std::string& capability, long a, long b = 0);
bool Flag(const char* name);
// A number capability; 0 or less when there is none.
int Number(const char* name);

// What the cell encoder needs to know of this terminal.
cell_encoder::Capabilities EncoderCapabilities(int colours, bool utf8);

// Tells the decoder the sequences of the keys this terminal's description names.
void DescribeKeys(key_sequences::Decoder& decoder);

}  // namespace terminfo
