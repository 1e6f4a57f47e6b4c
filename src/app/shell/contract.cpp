// SPDX-License-Identifier: MIT
// Texts of the set (its full name, typed in code page 437) go out as UTF-8
// with their control bytes escaped; a file name goes out as its bytes, also
// escaped, so that nothing of a set can act on the terminal or the pipe.
#include "app/shell/contract.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "app/shell/system_state.h"
#include "platform/cp437.h"
#include "platform/descriptor.h"
#include "platform/files/file_names.h"
#include "platform/printable.h"
#include "platform/standard_streams.h"
#include "setfiles/open_set.h"

namespace shell {

void Out(std::string_view bytes) { standard_streams::Write(bytes); }

namespace {

// The printer's bytes to a terminal: a line at a time, for a CR LF split
// between two pieces.
std::string pendingLine;
bool toTerminal = false;
bool changesTheSet = false;

void OutPrinterLine() {
  if (!pendingLine.empty() && pendingLine.back() == '\r') pendingLine.pop_back();
  Out(Utf8Text(pendingLine) + "\n");
  pendingLine.clear();
}

}  // namespace

void StartOut() {
  standard_streams::Reset();
  pendingLine.clear();
  toTerminal = standard_streams::OutputIsTerminal();
  changesTheSet = false;
}

void ChangesTheSet() { changesTheSet = true; }
bool ChangesTheSetNow() { return changesTheSet; }

void OutPrinterBytes(std::string_view bytes) {
  if (!toTerminal) {
    Out(bytes);
    return;
  }
  for (const char c : bytes) {
    if (c == '\n' || c == '\f')
      OutPrinterLine();
    else
      pendingLine += c;
  }
}

bool FlushOut() {
  if (!pendingLine.empty()) OutPrinterLine();
  return standard_streams::Flush();
}

std::string Utf8Text(std::string_view text) { return printable::Escaped(cp437::ToUtf8(text)); }

std::string Percent(long part, long whole) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%",
                whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
  return text;
}


std::string_view WithoutSetExtension(std::string_view set) {
  std::string ending(set.size() >= 4 ? set.substr(set.size() - 4) : "");
  for (char& c : ending) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ending == ".SET" ? set.substr(0, set.size() - 4) : set;
}

namespace {

// SET as the selector would find it: a name with or without .SET (in any
// case), or a path to a set file.
std::string SetFileNameFor(std::string_view set) {
  return WithoutSetExtension(set).size() < set.size() ? std::string(set) : std::string(set) + ".SET";
}

std::string OwnName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool OpenTheSet(std::string_view set, Access access) {
  // The entry's own spelling, as the file selector lists it.
  OpenSet.SetFileName = dosfile::FindOnDisk(SetFileNameFor(set)).path;
  if (access == Access::Write) ChangesTheSet();
  if (access == Access::Read) {
    OpenSetToRead();
  } else if (!OpenSetQuietly()) {
    std::fprintf(stderr, "cardolog: %s is open in another CARDOLOG; close it there first\n",
                 printable::Escaped(OpenSet.SetFileName).c_str());
    return false;
  }
  // The screens open a set of the current directory by its entry's name.
  OpenSet.SetFileName = OwnName(OpenSet.SetFilePath);
  return true;
}

}  // namespace shell
