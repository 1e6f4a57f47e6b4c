// SPDX-License-Identifier: MIT
// Texts of the set (its full name, typed in code page 437) go out as UTF-8
// with their control bytes escaped; a file name goes out as its bytes, also
// escaped, so that nothing of a set can act on the terminal or the pipe.
#include "app/shell_commands.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>

#include "system/parse_number.h"
#include "app/system_state.h"
#include "system/text_limits.h"
#include "cards/filing.h"
#include "platform/cp437.h"
#include "platform/files/file_names.h"
#include "platform/terminal/screenless.h"
#include "platform/printable.h"
#include "platform/printer/printer.h"
#include "platform/program.h"
#include "platform/files/record_files.h"
#include "platform/utf8.h"
#include "reports/export_card_list.h"
#include "reports/report_page.h"
#include "setfiles/open_set.h"

namespace {

constexpr int kUsage = 2, kRefused = 3, kOpenElsewhere = 4;

const char* const kUsageText =
    "  cardolog status SET                   the set at a glance\n"
    "  cardolog add SET [NUMBER...]          file card numbers (without NUMBERs, one per line from stdin)\n"
    "  cardolog print inventory|missing SET  the report's pages to standard output\n"
    "  cardolog export SET                   the card list to standard output\n";

// Standard output takes everything or the command has failed.
void Out(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && program::RetryAfter(errno)) continue;
    if (n <= 0) program::RunError(160, "write standard output");
    done += static_cast<std::size_t>(n);
  }
}

// A set's own text (code page 437) as UTF-8, controls escaped.
std::string Utf8Text(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80) {
      out += c;
      continue;
    }
    out += utf8::Encode(cp437::ToUnicode(byte));
  }
  return printable::Escaped(out);
}

// SET as the selector would find it: a name with or without .SET (in any
// case), or a path to a set file.
std::string SetFileNameFor(std::string_view set) {
  std::string ending(set.size() >= 4 ? set.substr(set.size() - 4) : "");
  for (char& c : ending) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ending == ".SET" ? std::string(set) : std::string(set) + ".SET";
}

// Opens the set; false (after saying so on stderr) when another CARDOLOG has it.
bool OpenTheSet(std::string_view set) {
  // The entry's own spelling, as the file selector lists it: the reports and
  // the card list name the set by it.
  SetFileName = dosfile::FindOnDisk(SetFileNameFor(set)).path;
  if (OpenSet()) return true;
  std::fprintf(stderr, "cardolog: %s is open in another CARDOLOG; close it there first\n",
               printable::Escaped(SetFileName).c_str());
  return false;
}

std::string Percent(long part, long whole) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
  return text;
}

int Status() {
  std::vector<long> held(static_cast<std::size_t>(std::max<int>(SetsToComplete, 0)) + 1, 0);
  const long cards = std::max<int32_t>(TotalCards, 0);
  long everySet = 0;
  ForEachCardCount([&](int32_t, int16_t count) {
    // The holding rule of the inventory report: set #k holds a card with count >= k.
    for (int set = 1; set <= SetsToComplete; ++set)
      if (ListsCard(ReportKind::Inventory, count, set)) ++held[static_cast<std::size_t>(set)];
    if (SetsToComplete >= 1 && ListsCard(ReportKind::Inventory, count, SetsToComplete)) ++everySet;
  });
  std::string out;
  out += "set name:  " + Utf8Text(FullName) + "\n";
  out += "set file:  " + printable::Escaped(SetFilePath) + "\n";
  out += "cards:     " + std::to_string(cards) + "\n";
  out += "sets:      " + Utf8Text(SetsToCompleteText) + "\n";
  out += "\n";
  char line[96];
  std::snprintf(line, sizeof line, "%-5s %7s %7s %8s %8s\n", "set", "held", "of", "percent", "missing");
  out += line;
  for (int set = 1; set <= SetsToComplete; ++set) {
    const long h = held[static_cast<std::size_t>(set)];
    std::snprintf(line, sizeof line, "%-5d %7ld %7ld %8s %8ld\n", set, h, cards, Percent(h, cards).c_str(), cards - h);
    out += line;
  }
  std::snprintf(line, sizeof line, "%-5s %7ld %7ld %8s %8ld\n", "all", everySet, cards, Percent(everySet, cards).c_str(),
                cards - everySet);
  out += line;
  Out(out);
  return 0;
}

std::string Verdict(const Filing& filing) {
  switch (filing.verdict) {
    case Filing::Verdict::File:
      return "FILE into set #" + std::to_string(filing.set);
    case Filing::Verdict::Discard:
      return "DISCARD, in all sets";
    case Filing::Verdict::Refused:
      break;
  }
  return "refused: not a card of this set";
}

// One typed number: its line of output; false when it was refused.
bool AddOne(const std::string& typed) {
  const Filing filing = FileCardNumber(ParseNumber(Cut(typed, kMaxSetText)));
  std::string line = printable::Escaped(typed);
  if (line.size() < 8) line.append(8 - line.size(), ' ');
  Out(line + "  " + Verdict(filing) + "\n");
  return filing.verdict != Filing::Verdict::Refused;
}

bool EndsTheList(const std::string& line) { return line == "X" || line == "x"; }

int Add(const std::vector<std::string>& numbers) {
  bool allTaken = true;
  if (!numbers.empty()) {
    for (const std::string& number : numbers) {
      if (EndsTheList(number)) break;
      allTaken = AddOne(number) && allTaken;
    }
  } else {
    for (std::string line; std::getline(std::cin, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (EndsTheList(line)) break;
      allTaken = AddOne(line) && allTaken;
    }
  }
  FlushSetFile();  // on the disk before the command ends
  return allTaken ? 0 : kRefused;
}

int Print(ReportKind kind) {
  printer::OpenDescriptor(STDOUT_FILENO, "standard output");
  PrintReportPages(kind);
  printer::Close();
  return 0;
}

int Export() {
  WriteCardList([](std::string_view text) { Out(std::string(text) + "\r\n"); }, [](int32_t) {});
  return 0;
}

int Usage(const char* why) {
  std::fprintf(stderr, "cardolog: %s\nusage:\n%s", why, kUsageText);
  return kUsage;
}

int Run(const std::vector<std::string>& args) {
  const std::string& command = args[0];
  if (command == "print") {
    if (args.size() != 3 || (args[1] != "inventory" && args[1] != "missing"))
      return Usage("print takes inventory or missing, and a set");
    if (!OpenTheSet(args[2])) return kOpenElsewhere;
    return Print(args[1] == "inventory" ? ReportKind::Inventory : ReportKind::Missing);
  }
  if (command == "add") {
    if (args.size() < 2) return Usage("add takes a set, and card numbers or a list on standard input");
    if (!OpenTheSet(args[1])) return kOpenElsewhere;
    return Add(std::vector<std::string>(args.begin() + 2, args.end()));
  }
  if (args.size() != 2) return Usage((command + " takes one set").c_str());
  if (!OpenTheSet(args[1])) return kOpenElsewhere;
  return command == "status" ? Status() : Export();
}

}  // namespace

bool IsShellCommand(std::string_view word) {
  return word == "status" || word == "add" || word == "print" || word == "export";
}

const char* ShellCommandUsage() { return kUsageText; }

int RunShellCommand(const std::vector<std::string>& args) {
  // The program's own machine without a screen: nothing here waits for a key.
  screenless::Start({true});
  ResetSystemState();
  int code = 0;
  try {
    code = Run(args);
    CloseSetFile();
  } catch (const program::ProgramEnd& end) {
    code = end.code;
    try {
      printer::Shutdown(false);
      CloseSetFile();
    } catch (const program::ProgramEnd&) {
    }
    const std::string message = end.reason.empty() ? end.message : end.message + " (" + end.reason + ")";
    if (!message.empty()) std::fprintf(stderr, "cardolog: %s\n", printable::Escaped(message).c_str());
  } catch (...) {
    // Nothing here waits for a key or should fail otherwise; if it does, say so.
    std::fprintf(stderr, "cardolog: internal error in %s\n", printable::Escaped(args[0]).c_str());
    code = 70;
  }
  return code;
}
