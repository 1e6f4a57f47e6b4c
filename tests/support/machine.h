// SPDX-License-Identifier: MIT
// The screenless machine for scenario tests: start it, type keys, read cells.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/screenless.h"
#include "platform/pc/keyboard.h"

// Every platform service and every system global back to its start state.
void StartMachine(const screenless::Options& options = {});

// Each character of the text as a key of its own.
void TypeText(std::string_view text);
// A line and Enter.
void TypeLine(std::string_view text);
void TypeKey(keyboard::PcKey key);
void TypeExtended(uint8_t scan);

uint8_t CharAt(int row, int column);
uint8_t AttrAt(int row, int column);
// The row's characters as raw code page 437 bytes, columns from..to.
std::string RowBytes(int row, int from = 1, int to = 80);
// The row as UTF-8 glyphs, for messages and golden files.
std::string RowText(int row);
// The whole screen, text and attributes, in the golden-file format.
std::string ScreenDump();

// Runs the program to its end and returns its exit code.
int RunProgramToEnd();
