// The printer channel: opened once at start-up, written to by the reports,
// closed at the end of the program. Its destination is a file or a device
// (opened for appending and created only when the first byte is printed, so
// no earlier report is overwritten and a run that prints nothing leaves no
// file), or "|command", a pipe into a spooler such as lp, started on the
// first byte and closed at the end. A failed write ends the program with
// run-time error 101 (disk full) or 160 (device write fault).
#pragma once
#include <string>
#include <string_view>

namespace printer {

// CARDOLOG_PRINTER, or the file LPT1.PRN in the current directory.
std::string DestinationFromEnvironment();

void Open(std::string destination);
void Write(std::string_view bytes);
// Hands everything printed so far to the file or the spooler.
void Flush();
// Flushes, then closes the file, or closes the pipe and waits for its command.
void Close();

}  // namespace printer
