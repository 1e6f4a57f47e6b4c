// SPDX-License-Identifier: MIT
// Opening by name: only regular files are files. Every refusal has to come
// at once, so each open runs in a child process with a deadline: a FIFO
// that waits for its other end shows as a failure, not as a stalled run.
#include "platform/files/file_io.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "machine.h"
#include "platform/files/dos_errors.h"
#include "platform/files/file_names.h"
#include "platform/files/record_files.h"
#include "platform/files/text_files.h"
#include "scratch_dir.h"
#include "within_time.h"

namespace {

// Hands names to the file layer's opening functions and checks how each ends. The first half
// crosses every Kind of non-regular entry with every row of kOpeners and expects runtime error 5,
// with the entry left in place. The second half works on regular files inside the test process,
// where a failure arrives as a program::ProgramEnd exception carrying code, message and the
// system's reason. RunTimeErrorOf reduces such an end to its code, and RunInChildWithin brings
// code and message back from a child.
constexpr int kDeadlineMs = 2000;

// The FIFO comes with and without a reader because a non-blocking, write-only open fails with
// ENXIO when no one reads but succeeds when someone does. Both have to end as error 5, although
// ENXIO by itself maps to 152.
enum class Kind { Fifo, FifoWithAReader, LinkToDevZero, LinkToDevNull, Socket, Directory };

// The operation is the word expected in the error message, while the name only becomes part of the
// test's name.
struct Opener {
  const char* name;
  const char* operation;
  std::function<void(const std::string&)> open;
};

// Tests refer to a row by its index, and the range of indexes is taken from the array's size, so a
// new row is tested against every kind without further changes.
const Opener kOpeners[] = {
    {"TextOpenRead", "open", [](const std::string& n) { dosfile::TextFile f; dosfile::OpenRead(f, n); }},
    {"TextCreate", "create", [](const std::string& n) { dosfile::TextFile f; dosfile::CreateText(f, n); }},
    {"RecordOpenExisting", "open", [](const std::string& n) { dosfile::RecordFile f; dosfile::OpenExisting(f, n); }},
    {"RecordCreate", "create", [](const std::string& n) { dosfile::RecordFile f; dosfile::Create(f, n); }},
    {"CheckWritable", "open", [](const std::string& n) { dosfile::CheckWritable(n, "open"); }},
};

// The result goes into test names, where gtest takes only letters, digits and underscores, so a
// new kind needs its own case here: "?" would be refused.
std::string KindName(Kind kind) {
  switch (kind) {
    case Kind::Fifo: return "Fifo";
    case Kind::FifoWithAReader: return "FifoWithAReader";
    case Kind::LinkToDevZero: return "LinkToDevZero";
    case Kind::LinkToDevNull: return "LinkToDevNull";
    case Kind::Socket: return "Socket";
    case Kind::Directory: return "Directory";
  }
  return "?";
}

// gtest finds this by argument-dependent lookup and prints the kind's name in failures instead of
// a number.
void PrintTo(Kind kind, std::ostream* os) { *os << KindName(kind); }

// Reader and socket stay open until TearDown, so they are still there while the child tries its
// open. A descriptor of -1 means the kind under test did not need one.
class NotAFile : public testing::TestWithParam<std::tuple<Kind, int>> {
 protected:
  void SetUp() override { StartMachine(); }
  void TearDown() override {
    if (reader_ >= 0) close(reader_);
    if (socket_ >= 0) close(socket_);
  }

  // The thing of the kind under the name NAME in the scratch directory.
  std::string Make(Kind kind) {
    const std::string path = dir_ / "NAME";
    switch (kind) {
      case Kind::Fifo:
        // Make returns a value, so it can use only the EXPECT checks: a failing ASSERT returns
        // without one and would not compile here.
        EXPECT_EQ(mkfifo(path.c_str(), 0666), 0);
        break;
      case Kind::FifoWithAReader:
        EXPECT_EQ(mkfifo(path.c_str(), 0666), 0);
        // Without O_NONBLOCK this open would itself wait for a writer and stall the test.
        reader_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(reader_, 0);
        break;
      case Kind::LinkToDevZero:
        EXPECT_EQ(symlink("/dev/zero", path.c_str()), 0);
        break;
      case Kind::LinkToDevNull:
        EXPECT_EQ(symlink("/dev/null", path.c_str()), 0);
        break;
      case Kind::Socket: {
        socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Strictly less leaves room for the closing NUL; a longer path would be cut by strncpy and
        // bind the socket under another name.
        EXPECT_LT(path.size(), sizeof address.sun_path);
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // It is bind that creates the entry on the disk; nothing needs to listen on it.
        EXPECT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        break;
      }
      case Kind::Directory:
        EXPECT_EQ(mkdir(path.c_str(), 0777), 0);
        break;
    }
    return path;
  }

  ScratchDir dir_;
  int reader_ = -1;
  int socket_ = -1;
};

TEST_P(NotAFile, IsAccessDeniedAtOnce) {
  const auto [kind, which] = GetParam();
  const Opener& opener = kOpeners[which];
  const std::string path = Make(kind);
  const EndInChild end = RunInChildWithin(kDeadlineMs, [&] { opener.open(path); });
  // Code and message mean something only if the child ended, so the test stops here otherwise.
  ASSERT_TRUE(end.ended) << "still in open() after " << kDeadlineMs << " ms";
  EXPECT_EQ(end.code, 5);
  EXPECT_EQ(end.message, std::string("Runtime error 5 at ") + opener.operation + " " + path);
  struct stat st {};
  // lstat looks at the entry itself and does not follow it, so a link that was removed or replaced
  // by a file would be noticed.
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << "the entry is left alone";
  EXPECT_FALSE(S_ISREG(st.st_mode)) << "nothing was created in its place";
}

// Six kinds times five openers make 30 tests, with names such as Fifo_TextOpenRead. The upper end
// of Range is not included, so the array's size is the right bound.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAFile,
    testing::Combine(testing::Values(Kind::Fifo, Kind::FifoWithAReader, Kind::LinkToDevZero, Kind::LinkToDevNull,
                                     Kind::Socket, Kind::Directory),
                     testing::Range(0, static_cast<int>(std::size(kOpeners)))),
    [](const testing::TestParamInfo<std::tuple<Kind, int>>& param) {
      return KindName(std::get<0>(param.param)) + "_" + kOpeners[std::get<1>(param.param)].name;
    });

// A program without a controlling terminal (started by a daemon, say) that
// is handed a terminal as a set file must not have it become its own, even
// though the file is refused.
TEST(NotAFileTerminal, DoesNotBecomeTheControllingTerminal) {
  StartMachine();
  const EndInChild end = RunInChildWithin(kDeadlineMs, [] {
    // Makes the child a session leader without a controlling terminal, the one state in which
    // opening a terminal without O_NOCTTY can acquire it. The codes 90, 91, 97 and 98 tell which
    // step went wrong.
    if (setsid() < 0) program::RunError(90, "setsid");
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) program::RunError(91, "no pty");
    const std::string slave = ptsname(master);
    // The refusal is caught inside the child, so that it lives on to look at its controlling
    // terminal afterwards.
    if (RunTimeErrorOf([&] { dosfile::RecordFile f; dosfile::OpenExisting(f, slave); }) != 5) {
      program::RunError(97, "not refused");
    }
    // /dev/tty opens only for a process that has a controlling terminal, so here the open has to
    // fail.
    if (open("/dev/tty", O_RDONLY) >= 0) program::RunError(98, "it became the controlling terminal");
  });
  ASSERT_TRUE(end.ended);
  // -1 is what a child gives whose function returned without a runtime error.
  EXPECT_EQ(end.code, -1) << end.message;
}

class RegularFiles : public testing::Test {
 protected:
  void SetUp() override { StartMachine(); }
  ScratchDir dir_;
};

// A regular file opens by its own name and through links, and the descriptor
// blocks as usual again: O_NONBLOCK was only for the open.
TEST_F(RegularFiles, OpenDirectlyAndThroughLinks) {
  dir_.Put("data", "Topps\r\n2\r\n");
  // A relative target is looked up from the link's own directory, so this leads to the data file
  // beside it; link2 then adds a second step.
  ASSERT_EQ(symlink("data", (dir_ / "link").c_str()), 0);
  ASSERT_EQ(symlink((dir_ / "link").c_str(), (dir_ / "link2").c_str()), 0);
  for (const char* name : {"data", "link", "link2"}) {
    SCOPED_TRACE(name);
    dosfile::TextFile text;
    dosfile::OpenRead(text, dir_ / name);
    EXPECT_EQ(fcntl(text.fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(dosfile::ReadLine(text, 255), "Topps");
    dosfile::Close(text);

    dosfile::RecordFile records;
    dosfile::OpenExisting(records, dir_ / name);
    EXPECT_EQ(fcntl(records.fd, F_GETFL) & O_NONBLOCK, 0);
    // The file holds 10 bytes, "Topps" and "2" each with CR LF, and a record takes two: 10 / 2 =
    // 5.
    EXPECT_EQ(dosfile::SizeInRecords(records), 5);
    dosfile::Close(records);
    dosfile::CheckWritable(dir_ / name, "open");
  }
  dosfile::TextFile created;
  // Creating through a link empties the file it leads to and leaves the links alone, so afterwards
  // data holds only the new line.
  dosfile::CreateText(created, dir_ / "link2");
  EXPECT_EQ(fcntl(created.fd, F_GETFL) & O_NONBLOCK, 0);
  dosfile::WriteLine(created, "Fleer");
  dosfile::Close(created);
  EXPECT_EQ(dir_.Get("data"), "Fleer\r\n") << "written through both links";
}

TEST_F(RegularFiles, CreatingANewFileIsAsBefore) {
  dosfile::RecordFile records;
  dosfile::Create(records, dir_ / "NEW.SET");
  EXPECT_EQ(fcntl(records.fd, F_GETFL) & O_NONBLOCK, 0);
  dosfile::WriteRecord(records, 7);
  dosfile::Close(records);
  // A record is stored low byte first, so 7 becomes 07h 00h. The length is given because the
  // string would otherwise end before the zero byte.
  EXPECT_EQ(dir_.Get("NEW.SET"), std::string("\x07\x00", 2));
}

TEST_F(RegularFiles, CheckWritableChangesNothingAndRefusesAMissingFile) {
  dir_.Put("CARDS.INF", "Topps\r\n2\r\n");
  // The name is found although its case differs from the one on the disk; a refusal would throw
  // and fail the test.
  dosfile::CheckWritable(dir_ / "cards.inf", "open");
  EXPECT_EQ(dir_.Get("CARDS.INF"), "Topps\r\n2\r\n");
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::CheckWritable(dir_ / "OTHER.INF", "open"); }), 2);
  // Shows that the check for OTHER.INF did not create it.
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"CARDS.INF"});
}

// Where the system said why it failed, its words go with the end, for the
// line on stderr; the screen shows the line as the original did, without them.
TEST_F(RegularFiles, TheSystemsReasonGoesWithTheEndAndNotOnTheScreen) {
  struct Case {
    const char* what;
    std::function<void()> fail;
    int code;
    std::string place;
    std::string reason;
  };
  const std::string missing = dir_ / "NONE.INF";
  // ENOENT gives two codes: 2 when only the file is missing, as with NONE.INF, and 3 when its
  // directory is, as with NONE/CARDS.INF, with the same reason text for both. An empty name leaves
  // no trailing blank after the operation. In the expected places "/" binds tighter than "+", so
  // the path is joined before the word is put in front.
  const Case cases[] = {
      {"a missing file", [&] { dosfile::TextFile f; dosfile::OpenRead(f, missing); }, 2, "open " + missing,
       "No such file or directory"},
      {"a full disk", [] { dosfile::FailErrno(ENOSPC, "write", "CARDS.SET"); }, 101, "write CARDS.SET",
       "No space left on device"},
      {"an errno without a DOS code", [] { dosfile::FailErrno(EPROTO, "close", "CARDS.SET"); }, 162,
       "close CARDS.SET", "Protocol error"},
      {"a place without a name", [] { dosfile::FailErrno(EIO, "sync directory", ""); }, 162, "sync directory",
       "Input/output error"},
      {"a missing directory", [&] { dosfile::TextFile f; dosfile::CreateText(f, dir_ / "NONE/CARDS.INF"); }, 3,
       "create " + dir_ / "NONE/CARDS.INF", "No such file or directory"},
      {"a file in the way of a directory",
       [&] { dosfile::RecordFile f; dosfile::OpenExisting(f, dir_ / "CARDS.INF/CARDS.SET"); }, 3,
       "open " + dir_ / "CARDS.INF/CARDS.SET", "Not a directory"},
      {"a missing file erased", [&] { dosfile::Erase(missing); }, 2, "erase " + missing,
       "No such file or directory"},
      {"a rename from a missing directory", [&] { dosfile::Rename(dir_ / "NONE/A.SET", dir_ / "B.SET"); }, 3,
       "rename " + dir_ / "NONE/A.SET" + " to " + dir_ / "B.SET", "No such file or directory"},
      // The program refuses these itself: the system gave no reason.
      {"a directory as a file", [&] { dosfile::TextFile f; dosfile::OpenRead(f, dir_.path); }, 5,
       "open " + dir_.path, ""},
      {"a read past the end", [] { dosfile::Fail(dosfile::kDiskReadError, "read", "CARDS.SET"); }, 100,
       "read CARDS.SET", ""},
  };
  // The rows' functions run only in the loop below, so the file is there in time for the case that
  // uses CARDS.INF as a directory.
  dir_.Put("CARDS.INF", "Topps\r\n2\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh machine for each case puts the error line on row 1 again, clear of the previous one.
    StartMachine();
    const std::string line = "Runtime error " + std::to_string(c.code) + " at " + c.place;
    try {
      c.fail();
      ADD_FAILURE() << "no end";
    } catch (const program::ProgramEnd& end) {
      EXPECT_EQ(end.code, c.code);
      EXPECT_EQ(end.message, line);
      EXPECT_EQ(end.reason, c.reason);
    }
    // One cell more than the line is read, and it must be blank: a reason shown after the message
    // would fill it.
    EXPECT_EQ(RowBytes(1, 1, static_cast<int>(line.size()) + 1), line + " ");
  }
}

TEST_F(RegularFiles, CheckWritableRefusesAReadOnlyFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root passes permission checks";
  dir_.Put("CARDS.INF", "Topps\r\n2\r\n");
  ASSERT_EQ(chmod((dir_ / "CARDS.INF").c_str(), 0444), 0);
  // RunTimeErrorOf gives only the code, so the end is caught here to check its message as well.
  try {
    dosfile::CheckWritable(dir_ / "CARDS.INF", "open");
    ADD_FAILURE() << "a read-only file passed";
  } catch (const program::ProgramEnd& end) {
    EXPECT_EQ(end.code, 5);
    EXPECT_EQ(end.message, "Runtime error 5 at open " + dir_ / "CARDS.INF");
  }
}

}  // namespace
