// SPDX-License-Identifier: MIT
// The terminal's description in the terminal database: the one place that
// knows curses (its terminfo part, nothing of its screens).
#pragma once
#include <string>

#include "platform/terminal/cell_encoder.h"
#include "platform/terminal/key_sequences.h"

namespace terminfo {

// Loads the description of $TERM for the terminal on fd; false when there is none.
bool Setup(int fd);
// A string capability as the description has it, empty when the terminal
// has none: for the keys, which the terminal sends.
std::string String(const char* name);
// A string capability to send, put through tputs (padding marks done as
// tputs does them, never sent as text); empty when there is none.
std::string Output(const char* name);
// A string capability to send, with its parameters filled in, through tputs.
std::string WithParameters(const std::string& capability, long a, long b = 0);
bool Flag(const char* name);
// A number capability; 0 or less when there is none.
int Number(const char* name);

// What the cell encoder needs to know of this terminal.
cell_encoder::Capabilities EncoderCapabilities(int colours, bool utf8);

// Tells the decoder the sequences of the keys this terminal's description names.
void DescribeKeys(key_sequences::Decoder& decoder);

}  // namespace terminfo
