// SPDX-License-Identifier: MIT
// The child of RunCaptured gets fresh descriptors 0, 1 and 2 and nothing else
// of the test's; the parent drains every pipe until the child has ended, so a
// chatty child cannot block on a full pipe.
#include "e2e_support.h"
#include "long_runs.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

// Starts the built program for the tests and reads back what it leaves behind. A Session runs it
// on a pseudo-terminal in its own or a given directory, and the screen helpers then build on each
// other: past the title, through the choice of set, to the main menu and into Add Cards.
// RunCaptured and RunShellLine instead run it to its end and return its output and exit status.
// The remaining helpers decode set files, split output into lines and check strace logs. The
// screen helpers report a timeout by returning false, so callers must check the result before
// pressing more keys.
extern char** environ;

namespace e2e {
namespace {

// Read by the leak checker of a sanitizer build, ignored otherwise.
const std::string kLeakSuppressions =
    "suppressions=" + (std::filesystem::path(__FILE__).parent_path() / "lsan.supp").string() +
    ":print_suppressions=0";

// Must stay below kLeakSuppressions: within one source file globals are initialized in order of
// definition, and this one copies that string.
const std::vector<std::pair<std::string, std::string>> kDefaults = {
    {"TERM", "xterm-256color"}, {"LC_ALL", "C.UTF-8"}, {"LSAN_OPTIONS", kLeakSuppressions}};

}  // namespace

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "cardolog-e2e-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in the buffer itself, so path can be taken from
  // pattern only after this call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload does not throw for file system errors, which would end the whole test
  // run if thrown from a destructor.
  std::filesystem::remove_all(path, ignored);
}

// Everything is settled before the last statement, which creates the terminal. The set files are
// temporaries closed at the end of their statements, so they are complete by then.
Session::Session(const Launch& launch) {
  // A directory named by the caller is used as it stands; only the session's own gets a set. The
  // file has one 16-bit count more than there are cards, since card n is at index n: 10 cards take
  // 2 * 11 = 22 bytes.
  if (launch.withSet && launch.workdir.empty()) {
    std::ofstream(dir.path + "/CARDS.SET", std::ios::binary)
        << std::string(2 * static_cast<std::size_t>(launch.cards + 1), '\0');
    std::ofstream(dir.path + "/CARDS.INF", std::ios::binary) << "E2E cards\r\n2\r\n";
  }
  ptyterm::Options options;
  options.program = CARDOLOG_BINARY;
  options.args = launch.args;
  // The wrapper's first word becomes the program and the binary one of its arguments: {strace, -o,
  // t} with args {-C, d} runs strace -o t BINARY -C d.
  if (!launch.wrapper.empty()) {
    options.program = launch.wrapper.front();
    options.args.assign(launch.wrapper.begin() + 1, launch.wrapper.end());
    options.args.push_back(CARDOLOG_BINARY);
    options.args.insert(options.args.end(), launch.args.begin(), launch.args.end());
  }
  // Replaces program and arguments, so a wrapper has no effect together with shell. It also
  // assigns env as a whole and therefore has to come before the additions below.
  if (launch.shell) {
    options.program = "/bin/bash";
    options.args = {"--norc", "--noprofile", "-i"};
    options.env = {{"PS1", "$ "}, {"HISTFILE", "/dev/null"}};
  }
  options.workdir = launch.workdir.empty() ? dir.path : launch.workdir;
  options.stderrFile = launch.stderrFile;
  options.rows = launch.rows;
  options.columns = launch.columns;
  options.keepOutput = launch.keepOutput;
  options.unset = {"NO_COLOR", "CARDOLOG_PACING"};
  if (!launch.paced) options.env.emplace_back("CARDOLOG_PACING", "off");
  // A default is skipped when the launch names the same variable, so a test can choose its own
  // TERM, for example.
  for (const auto& [name, value] : kDefaults) {
    bool overridden = false;
    for (const auto& extra : launch.env) overridden = overridden || extra.first == name;
    if (!overridden) options.env.emplace_back(name, value);
  }
  options.env.insert(options.env.end(), launch.env.begin(), launch.env.end());
  term = std::make_unique<ptyterm::PtyTerminal>(options);
}

// Decodes little-endian signed 16-bit counts: bytes 2C 01 give 300, FF FF give -1. An odd last
// byte is ignored, and a file that cannot be opened gives an empty vector, so check the size
// before indexing if it may be absent.
std::vector<int> Counts(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<int> counts;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    counts.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  return counts;
}

// Accepts quadrant blocks and sextants but not the half blocks, full block and shades listed
// below, which ordinary screens may draw too: U+2596 counts, U+2588 does not.
bool IsPictureSymbol(char32_t ch) {
  const bool block = ch >= 0x2580 && ch <= 0x259F;
  const bool sextant = ch >= 0x1FB00 && ch <= 0x1FB3B;
  if (!block && !sextant) return false;
  for (const char32_t pc : {U'\u2580', U'\u2584', U'\u2588', U'\u258C', U'\u2590', U'\u2591', U'\u2592', U'\u2593'})
    if (ch == pc) return false;
  return true;
}

int PictureSymbolCells(const ptyterm::PtyTerminal& term) {
  int n = 0;
  for (int row = 1; row <= term.Rows(); ++row)
    for (int column = 1; column <= term.Columns(); ++column) n += IsPictureSymbol(term.CellAt(row, column).ch);
  return n;
}

bool PassTheTitle(ptyterm::PtyTerminal& term, int timeoutMs) {
  // Dozens of cells in the large letters alone; a stray symbol is not the picture.
  if (!term.WaitUntil([&] { return PictureSymbolCells(term) >= 40; }, timeoutMs)) return false;
  term.TypeChar(' ');
  return true;
}

bool ChooseTheSet(ptyterm::PtyTerminal& term, int timeoutMs) {
  if (!PassTheTitle(term, timeoutMs)) return false;
  if (!term.WaitForText("\u25BACARDS.SET", timeoutMs)) return false;
  term.PressKey(VTERM_KEY_ENTER);
  return true;
}

// The light bar is the last thing the main screen draws, on its first item.
bool BarOnFirstItem(const ptyterm::PtyTerminal& term) {
  const int row = term.FindRow("Add Cards to Set(s)");
  if (row == 0 || term.FindRow("Quit CARDOLOG") == 0) return false;
  const std::size_t at = term.RowText(row).find("Add Cards");
  int column = 1;  // the row's text is UTF-8: count the glyphs before the item
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. With a three-byte border
  // glyph and a space before the item, at is 4 and column becomes 3.
  for (std::size_t i = 0; i < at; ++i) column += (static_cast<unsigned char>(term.RowText(row)[i]) & 0xC0) != 0x80;
  const ptyterm::Cell cell = term.CellAt(row, column);
  return cell.bg == 7 || cell.reverse;
}

// timeoutMs limits each of the four waits in turn, not their sum. The final wait keeps a caller's
// next key from being sent before earlier input was taken.
bool WaitForMainScreen(ptyterm::PtyTerminal& term, std::string* why, int timeoutMs) {
  const bool shown = ChooseTheSet(term, timeoutMs) && term.WaitUntil([&] { return BarOnFirstItem(term); }, timeoutMs) &&
                     term.WaitForInputTaken(timeoutMs);
  if (!shown && why != nullptr) *why = "no main screen; the terminal shows:\n" + term.ScreenText();
  return shown;
}

bool OpenAddCards(ptyterm::PtyTerminal& term, std::string* why, int timeoutMs) {
  if (!WaitForMainScreen(term, why, timeoutMs)) return false;
  // Enter opens Add Cards only because WaitForMainScreen has seen the bar on the first item.
  term.PressKey(VTERM_KEY_ENTER);
  const bool shown = term.WaitForText("Number -->", timeoutMs);
  if (!shown && why != nullptr) *why = "no Add Cards; the terminal shows:\n" + term.ScreenText();
  return shown;
}

// Returns nullopt only on timeout; failing to set up pipes, terminal or fork throws. Failures in
// the child before the program runs appear as ordinary exit codes, 126 for the output file or
// directory and 127 for execve.
std::optional<Captured> RunCaptured(const std::vector<std::string>& args, const std::string& workdir,
                                    Streams streams) {
  const bool anyTerminal = streams.stdinTerminal || streams.stdoutTerminal;
  int outPipe[2], errPipe[2];
  int ptyMaster = -1, ptySlave = -1;
  // Close-on-exec drops the original pipe ends at execve, while the copies made by dup2 lack the
  // flag and survive.
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  if (anyTerminal && openpty(&ptyMaster, &ptySlave, nullptr, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");

  std::vector<std::string> argStrings{CARDOLOG_BINARY};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  // TERM is filtered out and added again so that it occurs once. The strings are complete before
  // pointers to them are taken, as growing the vector could move them.
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::strncmp(*entry, "TERM=", 5) != 0) envStrings.emplace_back(*entry);
  envStrings.emplace_back("TERM=xterm-256color");
  std::vector<char*> envp;
  for (std::string& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(streams.stdinTerminal ? ptySlave : devNull, STDIN_FILENO);
    const int outFile = streams.stdoutFile != nullptr ? open(streams.stdoutFile, O_WRONLY | O_CLOEXEC) : -1;
    if (streams.stdoutFile != nullptr && outFile < 0) _exit(126);
    dup2(streams.stdoutTerminal ? ptySlave : outFile >= 0 ? outFile : outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    if (chdir(workdir.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // While the parent holds a write end, the pipe never reaches end of file and the loop below
  // would run to its deadline.
  close(outPipe[1]);
  close(errPipe[1]);
  if (ptySlave >= 0) close(ptySlave);

  Captured result;
  struct Source {
    int fd;
    std::string* sink;
  };
  std::vector<Source> open{{outPipe[0], &result.out}, {errPipe[0], &result.err}};
  if (ptyMaster >= 0) open.push_back({ptyMaster, &result.terminal});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ptyterm::kDeadlineMs);
  while (!open.empty() && std::chrono::steady_clock::now() < deadline) {
    std::vector<pollfd> fds;
    for (const Source& s : open) fds.push_back({s.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), 50) < 0) continue;
    // Going backwards keeps fds and open aligned: erasing entry 1 of 3 moves only entry 2, which
    // has been handled already.
    for (std::size_t i = fds.size(); i-- > 0;) {
      if (fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        open[i].sink->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);  // EOF, or EIO on a pty whose slave is closed
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  // A source still open means the deadline passed. The child is killed and reaped, and its partial
  // output is dropped.
  const bool timedOut = !open.empty();
  for (const Source& s : open) close(s.fd);
  int raw = 0;
  if (timedOut) {
    kill(pid, SIGKILL);
    waitpid(pid, &raw, 0);
    return std::nullopt;
  }
  waitpid(pid, &raw, 0);
  result.status.exited = WIFEXITED(raw);
  if (result.status.exited) result.status.code = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) result.status.signal = WTERMSIG(raw);
  return result;
}

// Trailing spaces and carriage returns go, empty lines stay: "a \r\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The line goes inside single quotes, so it must contain none itself; $C in it is expanded by the
// inner sh. A run cut off by timeout gives code 124, and -1 means the outer shell did not exit
// normally.
ShellRun RunShellLine(const std::string& dir, const std::string& line, const std::string& input) {
  WriteFile(dir + "/.stdin", input);
  const std::string full = "cd '" + dir + "' && C='" CARDOLOG_BINARY "' && export C && env -u TERM timeout 60 sh -c '" +
                           line + "' <.stdin >.stdout 2>.stderr";
  ShellRun run;
  const int status = std::system(full.c_str());
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(dir + "/.stdout");
  run.err = ReadFile(dir + "/.stderr");
  return run;
}

// Finds reads of standard input that may block while a write to the file is still unsynced. A
// pwrite64, then a poll returning 1, then a read is accepted; a second read without a new poll is
// recorded unless fdatasync came between.
WaitTrace ReadWaitTrace(const std::string& tracePath, const std::string& ending) {
  WaitTrace trace;
  std::ifstream in(tracePath);
  bool dirty = false, ready = false;
  for (std::string line; std::getline(in, line);) {
    const bool onFile = line.find(ending) != std::string::npos;
    if (onFile && line.find("pwrite64(") != std::string::npos) {
      ++trace.writes;
      dirty = true;
    } else if (onFile && line.find("fdatasync(") != std::string::npos) {
      ++trace.syncs;
      dirty = false;
    } else if (line.find("poll([{fd=0") != std::string::npos) {
      ready = line.find("= 1") != std::string::npos;
    } else if (line.find("read(0") != std::string::npos) {
      if (dirty && !ready) trace.unsyncedWaits.push_back(line);
      // One successful poll vouches for one read only.
      ready = false;
    }
  }
  return trace;
}

}  // namespace e2e
