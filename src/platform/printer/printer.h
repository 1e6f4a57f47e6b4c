// SPDX-License-Identifier: MIT
// The printer channel. Its destination is a file or a device, or "|command",
// a pipe into a spooler such as lp.
//
// A file or a device (found as every file is, without regard to case) is
// opened for appending and created only when the first byte is printed, so
// no earlier report is overwritten and a run that prints nothing leaves no
// file; it stays open until the end of the run. A FIFO that nobody reads yet
// is waited for.
//
// A spooler gets one job per report: its command is started on the report's
// first byte and gets the end of its input when the report ends, and the
// report waits (at most kJobWait) for it there. A command that fails (a
// non-zero exit, a signal, or one that stops reading before the report's
// end) is run-time error 160 at that moment. One that is still busy after the
// wait is left to finish while the user works on; its failure is reported at
// the next report. At the end of the run one that is still busy has its whole
// report and is left to finish on its own (a closing note says so); only the spooler of
// a report cut short by an end signal is ended, with its process group. What
// a command says is never shown on the screen; the first line of a failing
// one's words is kept for the line after the run-time error (SpoolerMessage).
//
// Any hand-over may block (a full pipe, a busy device): the screen is shown
// first, and signals, Ctrl+C and a hang-up end the program during it. A
// failed write is run-time error 101 (disk full) or 160 (device write fault).
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace printer {

constexpr std::chrono::seconds kJobWait{2};

// CARDOLOG_PRINTER, or the file LPT1.PRN in the current directory.
std::string DestinationFromEnvironment();

// Takes the destination for the run; nothing is opened yet. What a previous
// destination had not finished is dropped as Shutdown(false) drops it.
void Open(std::string destination);
// The destination is a function that takes each piece of the pages as it
// would be handed over (standard output for the commands of the shell),
// named for the error lines.
void OpenSink(std::function<void(std::string_view)> sink, std::string name);
// Gathers bytes; every form feed (the end of a page) and a full buffer hand
// them over.
void Write(std::string_view bytes);
// The end of one report: everything is handed over; a spooler's job ends here.
void EndReport();
// The end of a run that went as planned: ends the report if one is still
// open, leaves spoolers still busy to finish and closes the file. Failures
// are run-time errors as above.
void Close();
// The way out of any other end: never ends the program and never blocks for
// long. Bytes not yet handed over are dropped. The spooler of the report
// being printed gets the end of its input and, with waitForReport (a
// run-time error, not an end signal), at most kJobWait (cut short by an end
// signal or key) to finish what it got; then its process group is ended.
// Spoolers that had their whole report are left to finish (closing_notes.h).
void Shutdown(bool waitForReport);

// The first line a spooler said when its failure ended the program; empty
// otherwise. Raw bytes, see printable.h.
const std::string& SpoolerMessage();

}  // namespace printer
