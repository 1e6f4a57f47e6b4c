// SPDX-License-Identifier: MIT
// An operation on a text file that is not open is run-time error 103.
#include "platform/files/text_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/files/dos_errors.h"
#include "platform/files/file_io.h"
#include "platform/program.h"

namespace dosfile {
namespace {

constexpr std::size_t kReadChunk = 4096;

void RequireOpen(const TextFile& f, std::string_view operation) {
  if (!IsOpen(f)) Fail(kFileNotOpen, operation, f.name);
}

void Attach(TextFile& f, std::string_view name, int flags, std::string_view operation, bool forOutput,
            const NameOnDisk* found = nullptr) {
  if (IsOpen(f)) Close(f);
  // Clears the read-ahead, position and end mark of the file before, which would otherwise be
  // served as the new file's text.
  f = TextFile{};
  f.name = std::string(name);
  f.fd = OpenNamed(name, flags, operation, found);
  f.forOutput = forOutput;
}

// The next byte without consuming it, or -1 at the end of the file.
int Peek(TextFile& f) {
  // Reads only when everything held has been consumed. The end is remembered in atEnd, so after it
  // no further read is made.
  while (f.next == f.readAhead.size() && !f.atEnd) {
    char chunk[kReadChunk];
    const ssize_t n = read(f.fd, chunk, sizeof chunk);
    if (n < 0 && program::RetryAfter(errno)) continue;
    if (n < 0) FailErrno(errno, "read", f.name);
    f.readAhead.assign(chunk, static_cast<std::size_t>(n));
    f.next = 0;
    f.atEnd = n == 0;
  }
  // The cast keeps byte 0xFF at 255, apart from the -1 that means the end.
  return f.next < f.readAhead.size() ? static_cast<unsigned char>(f.readAhead[f.next]) : -1;
}

void RequireOutput(TextFile& f, std::string_view operation) {
  RequireOpen(f, operation);
  if (!f.forOutput) Fail(kNotOpenForOutput, operation, f.name);
}

}  // namespace

bool IsOpen(const TextFile& f) { return f.fd >= 0; }

void OpenRead(TextFile& f, std::string_view name) { Attach(f, name, O_RDONLY, "open", false); }

void OpenRead(TextFile& f, std::string_view name, const NameOnDisk& found) {
  Attach(f, name, O_RDONLY, "open", false, &found);
}

bool OpenReadIfThere(TextFile& f, std::string_view name) {
  if (IsOpen(f)) Close(f);
  f = TextFile{};
  const NameOnDisk exact{std::string(name), true};
  bool missing = false;
  const int fd = OpenNamedFile(name, O_RDONLY, "open", &exact, &missing).fd;
  // f stays as it was reset above, without even the name.
  if (missing) return false;
  f.name = std::string(name);
  f.fd = fd;
  return true;
}

void CreateText(TextFile& f, std::string_view name) {
  Attach(f, name, O_WRONLY | O_CREAT | O_TRUNC, "create", true);
  // Marked before any text is written, so that Close syncs a file left empty too.
  f.written = true;
  SyncDirectoryOf(f.name);
}

// With maxLength 3, "ABCDE" and its line end give "ABC"; D and E are dropped and the line end
// consumed. An empty line and the end of the file both give an empty string.
std::string ReadLine(TextFile& f, std::size_t maxLength) {
  RequireOpen(f, "read");
  if (f.forOutput) Fail(kNotOpenForInput, "read", f.name);
  std::string line;
  std::size_t skipped = 0;
  for (int ch = Peek(f); ch >= 0; ch = Peek(f)) {
    // Stops before consuming ch, so the rest of an overlong line is the start of the next call's
    // line. A line end right at the limit is still taken.
    if (skipped == kMaxLineSkip && ch != '\n' && ch != '\r') break;
    ++f.next;
    if (ch == '\n') break;
    if (ch == '\r') {
      // CR LF is one line end and a lone CR is one too. This Peek may read a new chunk when the LF
      // lies beyond the old one.
      if (Peek(f) == '\n') ++f.next;
      break;
    }
    if (line.size() < maxLength) {
      line += static_cast<char>(ch);
    } else {
      ++skipped;
    }
  }
  return line;
}

void WriteText(TextFile& f, std::string_view text) {
  RequireOutput(f, "write");
  f.written = true;
  WriteAll(f.fd, text, f.name);
}

void WriteLine(TextFile& f, std::string_view text) {
  RequireOutput(f, "write");
  // Text and line end are joined first so that they go out in a single WriteAll.
  std::string line(text);
  line += "\r\n";
  f.written = true;
  WriteAll(f.fd, line, f.name);
}

void Close(TextFile& f) {
  RequireOpen(f, "close");
  const int syncError = f.written ? SyncData(f.fd) : 0;
  const int closeResult = close(f.fd);
  const int closeError = closeResult != 0 && errno != EINTR ? errno : 0;
  // The reset below wipes f, but the name is put back so that messages about the closed file can
  // still give it. Errors are reported only after that, leaving f closed either way.
  std::string name = std::move(f.name);
  f = TextFile{};
  f.name = name;
  if (syncError != 0) FailErrno(syncError, "close", name);
  if (closeError != 0) FailErrno(closeError, "close", name);
}

}  // namespace dosfile
