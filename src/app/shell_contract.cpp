// SPDX-License-Identifier: MIT
// Texts of the set (its full name, typed in code page 437) go out as UTF-8
// with their control bytes escaped; a file name goes out as its bytes, also
// escaped, so that nothing of a set can act on the terminal or the pipe.
#include "app/shell_contract.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "app/system_state.h"
#include "platform/cp437.h"
#include "platform/files/file_names.h"
#include "platform/printable.h"
#include "platform/program.h"
#include "platform/terminal/screendump.h"
#include "setfiles/open_set.h"

namespace shell {

void Out(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && program::RetryAfter(errno)) continue;
    if (n <= 0) program::RunError(160, "write standard output");
    done += static_cast<std::size_t>(n);
  }
}

std::string Utf8Text(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80) {
      out += c;
      continue;
    }
    out += screendump::Utf8(cp437::ToUnicode(byte));
  }
  return printable::Escaped(out);
}

namespace {

// SET as the selector would find it: a name with or without .SET (in any
// case), or a path to a set file.
std::string SetFileNameFor(std::string_view set) {
  std::string ending(set.size() >= 4 ? set.substr(set.size() - 4) : "");
  for (char& c : ending) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ending == ".SET" ? std::string(set) : std::string(set) + ".SET";
}

}  // namespace

bool OpenTheSet(std::string_view set) {
  // The entry's own spelling, as the file selector lists it: the reports and
  // the card list name the set by it.
  SetFileName = dosfile::FindOnDisk(SetFileNameFor(set)).path;
  if (OpenSet()) return true;
  std::fprintf(stderr, "cardolog: %s is open in another CARDOLOG; close it there first\n",
               printable::Escaped(SetFileName).c_str());
  return false;
}

}  // namespace shell
