// SPDX-License-Identifier: MIT
// Standard input, output and error as the program meets them from a shell,
// a pipe or cron. The rest of the program never names a descriptor: it asks
// here whether a stream is a terminal, writes standard output through one
// buffered writer and reads standard input a line at a time.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace standard_streams {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file the program opens later takes a standard stream's number (and
// receives its text). The first thing main() does.
void OpenClosedOnNull();
// SIGPIPE ignored for the whole run, right after OpenClosedOnNull: a reader
// that has gone is EPIPE at the write, on standard output and error alike,
// so that an error line sent to a stderr pipe that has gone never turns the
// status it goes with into a death by SIGPIPE.
void IgnoreBrokenPipes();

bool InputIsTerminal();
bool OutputIsTerminal();

// Standard output, gathered and written in large pieces. A write that fails
// (a full disk, a reader that has gone: a closed pipe is EPIPE here, never
// SIGPIPE) stops the output for good: what follows is dropped, and the
// first failure's reason is kept. Nothing here ends the program.
void Write(std::string_view bytes);
// Hands over what is gathered; false once the output has failed.
bool Flush();
// Runs before any gathered output is handed over, however full the buffer:
// a command whose output reports changes to a file makes them durable
// there first. Reset takes it away.
void DoBeforeHanding(void (*hook)());
bool Failed();
// Whether the output failed because its reader has gone (EPIPE).
bool ReaderGone();
// The system's words for the failure (strerror); empty while none.
const std::string& FailureReason();
// Ends the process as SIGPIPE's default action would, so that the shell sees
// 141 as from cat or seq: for a command whose output was all its work once
// its reader has gone. Nothing is said.
[[noreturn]] void EndAsByBrokenPipe();

// A line of standard input longer than this (a binary file given by
// mistake, /dev/zero) is read as its first kMaxInputLine bytes; the rest of
// it is skipped without being kept, so memory stays bounded.
constexpr std::size_t kMaxInputLine = 1024;

// The next line of standard input, without its "\n" (and without a "\r"
// before it), cut to kMaxInputLine; false at the end of the input. A last
// line without "\n" counts. Before a read that would wait for more input, beforeWait runs. A
// read that fails ends the input as its end does, its reason kept.
bool ReadLine(std::string& line, const std::function<void()>& beforeWait);
// Why standard input could not be read; empty while it could.
const std::string& InputFailureReason();

// The most a list handed over whole may hold: far more than any list of the
// 32767 cards of a set can need, and little enough that a file given by
// mistake (/dev/zero, a disk image) cannot take the machine's memory.
constexpr std::size_t kMaxWholeList = std::size_t{64} << 20;
enum class Whole { Read, Failed, TooLong };
// The whole of a list the user hands over: the file at path (a pipe such
// as /dev/stdin or a process substitution too), or standard input when path
// is empty. Failed, with the system's words in why, when it cannot be opened
// or read; TooLong, read no further, past kMaxWholeList bytes.
Whole ReadWhole(const std::string& path, std::string& text, std::string& why);

// Back to the start: nothing gathered, no failure, no input read (for tests).
void Reset();

}  // namespace standard_streams
