// SPDX-License-Identifier: MIT
// Text files of lines: read with a line end of CR LF, LF alone or CR alone,
// written with CR LF. Bytes are code page 437 and pass unchanged. Writes go to
// the operating system at once; a written file is synchronised when closed.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files/file_names.h"

namespace dosfile {

struct TextFile {
  int fd = -1;
  std::string name;         // as the program named it
  bool forOutput = false;   // CreateText; OpenRead reads only
  bool written = false;
  std::string readAhead;    // bytes read from the file and not yet consumed
  std::size_t next = 0;     // the first unconsumed byte of readAhead
  bool atEnd = false;       // the file has nothing beyond readAhead
};

bool IsOpen(const TextFile& f);
// An open f is closed first.
void OpenRead(TextFile& f, std::string_view name);
// The same, name being found just now as found (FindOnDisk, FindCompanion).
void OpenRead(TextFile& f, std::string_view name, const NameOnDisk& found);
// The same for name exactly as given, without looking for it first: false,
// with nothing open, when there is no such entry (another spelling is not
// looked for).
bool OpenReadIfThere(TextFile& f, std::string_view name);
// Creates or empties the file. An open f is closed first.
void CreateText(TextFile& f, std::string_view name);
// A read skips at most this many bytes of a line beyond the characters it
// keeps; a longer line ends there, and the next read starts with the byte that
// follows. So no read goes on for ever in a file without line ends, and a
// line of up to maxLength + kMaxLineSkip bytes reads whole, as DOS read it.
constexpr std::size_t kMaxLineSkip = 64 * 1024;

// Up to maxLength characters of the next line; the rest of the line is
// skipped (within kMaxLineSkip). At the end of the file the empty text, again
// and again. On a file opened with CreateText: 104.
std::string ReadLine(TextFile& f, std::size_t maxLength);
// No line end. On a file opened with OpenRead: 105.
void WriteText(TextFile& f, std::string_view text);
// The text and CR LF.
void WriteLine(TextFile& f, std::string_view text);
// f is no longer open, even when closing fails.
void Close(TextFile& f);

}  // namespace dosfile
