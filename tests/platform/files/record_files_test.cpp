// SPDX-License-Identifier: MIT
#include "platform/files/record_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "machine.h"
#include "scratch_dir.h"

namespace {

using dosfile::RecordFile;

// One RecordFile is shared by a test and its cleanup. A test may therefore stop at a failed
// assertion with the file open, and TearDown still closes it.
class RecordFiles : public testing::Test {
 protected:
  void SetUp() override { StartMachine(); }
  void TearDown() override {
    // Close on a file that is not open is itself run-time error 103, so tests that have closed the
    // file, or never opened it, need this check.
    if (dosfile::IsOpen(file)) dosfile::Close(file);
  }
  ScratchDir dir;
  RecordFile file;
};

TEST_F(RecordFiles, RecordsAreStoredLowByteFirstAndReadBack) {
  // The values take in both ends of the 16-bit range and one whose two bytes differ. 0x1234 is
  // stored as 34 12, -32768 as 00 80 and 32767 as FF 7F.
  const int16_t values[] = {1, -1, 0x1234, -32768, 32767, 0};
  dosfile::Create(file, dir / "cards.set");
  for (int i = 0; i < 6; ++i) {
    dosfile::Seek(file, i);
    dosfile::WriteRecord(file, values[i]);
  }
  EXPECT_EQ(dosfile::SizeInRecords(file), 6);
  dosfile::Close(file);
  EXPECT_FALSE(dosfile::IsOpen(file));
  EXPECT_EQ(dir.Get("cards.set"), std::string("\x01\x00\xFF\xFF\x34\x12\x00\x80\xFF\x7F\x00\x00", 12));

  dosfile::OpenExisting(file, dir / "cards.set");
  // Reading backwards makes each value depend on its Seek, since the position a read leaves behind
  // is that of the following record.
  for (int i = 5; i >= 0; --i) {
    dosfile::Seek(file, i);
    EXPECT_EQ(dosfile::ReadRecord(file), values[i]) << "record " << i;
  }
}

TEST_F(RecordFiles, OpenStandsAtRecordZeroAndEachReadMovesOn) {
  dir.Put("cards.set", std::string("\x07\x00\x08\x00\x09\x00", 6));
  dosfile::OpenExisting(file, dir / "cards.set");
  EXPECT_EQ(dosfile::ReadRecord(file), 7);
  EXPECT_EQ(dosfile::ReadRecord(file), 8);
  dosfile::Seek(file, 0);
  EXPECT_EQ(dosfile::ReadRecord(file), 7);
  // A write goes where the last read left the file.
  dosfile::WriteRecord(file, 80);
  dosfile::Seek(file, 1);
  EXPECT_EQ(dosfile::ReadRecord(file), 80);
  EXPECT_EQ(dosfile::ReadRecord(file), 9);
}

TEST_F(RecordFiles, SizeCountsWholeRecordsOnly) {
  // The size is the byte count divided by two, rounded down: 7 bytes hold three records and an odd
  // byte, 2001 hold a thousand and one.
  const struct {
    std::size_t bytes;
    int32_t records;
  } kCases[] = {{0, 0}, {1, 0}, {2, 1}, {7, 3}, {8, 4}, {2001, 1000}};
  for (const auto& c : kCases) {
    dir.Put("cards.set", std::string(c.bytes, 'x'));
    dosfile::OpenExisting(file, dir / "cards.set");
    EXPECT_EQ(dosfile::SizeInRecords(file), c.records) << c.bytes << " bytes";
    dosfile::Close(file);
    dosfile::OpenForReading(file, dir / "cards.set");
    EXPECT_EQ(dosfile::SizeInRecordsAtOpen(file), c.records) << c.bytes << " bytes, as opened";
    dosfile::Close(file);
  }
}

TEST_F(RecordFiles, WritePastTheEndExtendsWithZerosBetween) {
  dosfile::Create(file, dir / "cards.set");
  // Record 3 starts at byte 6, beyond the end of the empty file, and seeking there is no error.
  // The write then makes the file 8 bytes long, with records 0 to 2 reading as zero. Its size when
  // opened was 0, so a size remembered from then would be wrong.
  dosfile::Seek(file, 3);
  dosfile::WriteRecord(file, 5);
  EXPECT_EQ(dosfile::SizeInRecords(file), 4);
  EXPECT_EQ(dosfile::SizeInRecordsAtOpen(file), 4) << "a file written since its open is looked at anew";
  EXPECT_EQ(dir.Get("cards.set"), std::string("\0\0\0\0\0\0\x05\x00", 8));
  dosfile::Seek(file, 1);
  EXPECT_EQ(dosfile::ReadRecord(file), 0);
}

TEST_F(RecordFiles, ReadAtOrPastTheEndIsRunTimeError100) {
  // Three bytes are one whole record and half of another. Record 1 has its low byte but no high
  // one and must fail like a record that is missing altogether, not return 2.
  dir.Put("cards.set", std::string("\x01\x00\x02", 3));
  dosfile::OpenExisting(file, dir / "cards.set");
  const struct {
    int32_t record;
    const char* what;
  } kCases[] = {{1, "the odd last byte"}, {2, "the end"}, {1000, "far past the end"}};
  for (const auto& c : kCases) {
    dosfile::Seek(file, c.record);
    EXPECT_EQ(RunTimeErrorOf([&] { dosfile::ReadRecord(file); }), 100) << c.what;
  }
  // A failed read leaves the file open and usable: after a Seek it reads record 0 as before.
  dosfile::Seek(file, 0);
  EXPECT_EQ(dosfile::ReadRecord(file), 1);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::ReadRecord(file); }), 100) << "reading on at the end";
}

// Many records in one read: the same values and the same errors as one
// record at a time, and the position where it was.
TEST_F(RecordFiles, ReadRecordsTakesARunInOneRead) {
  // Eleven bytes: the records 0, 1, -1, -32768 and 0x1234, then an odd byte that belongs to no
  // whole record.
  dir.Put("cards.set", std::string("\x00\x00\x01\x00\xff\xff\x00\x80\x34\x12\x07", 11));
  dosfile::OpenExisting(file, dir / "cards.set");
  dosfile::Seek(file, 1);
  // The size of the vector is the number of records asked for, here 1 to 4.
  std::vector<int16_t> records(4);
  dosfile::ReadRecords(file, 1, records);
  EXPECT_EQ(records, (std::vector<int16_t>{1, -1, -32768, 0x1234}));
  EXPECT_EQ(dosfile::ReadRecord(file), 1) << "the file position moved";
  // Five records from 1 would need record 5, which has only the odd byte, so the run fails
  // although its first four are there. A negative start gives 156, as it does in Seek, and not the
  // read error 100.
  const struct {
    int32_t first;
    std::size_t count;
    int code;
  } kCases[] = {{1, 5, 100}, {5, 1, 100}, {6, 1, 100}, {-1, 1, 156}};
  for (const auto& c : kCases) {
    std::vector<int16_t> more(c.count);
    EXPECT_EQ(RunTimeErrorOf([&] { dosfile::ReadRecords(file, c.first, more); }), c.code) << c.first;
  }
  std::vector<int16_t> none;
  dosfile::ReadRecords(file, 5, none);  // nothing asked, nothing read: no error
}

TEST_F(RecordFiles, TheErrorNamesTheOperationAndTheFile) {
  dir.Put("cards.set", "");
  const std::string name = dir / "cards.set";
  dosfile::OpenExisting(file, name);
  try {
    dosfile::ReadRecord(file);
    FAIL() << "expected run-time error 100";
  } catch (const program::ProgramEnd& end) {
    EXPECT_EQ(end.code, 100);
    EXPECT_EQ(end.message, "Runtime error 100 at read " + name);
  }
}

// Another program (a sync tool, a checkout, an editor) takes the name away
// while the set is open: nothing more is written into a file nobody sees,
// whether the name is watched or, as on a network file system, looked at
// before every write, and whether the file had been written before (the
// watch is made at the first write, after the name may have gone).
TEST_F(RecordFiles, AWriteAfterTheNameWasTakenAwayIsRunTimeError2AndWritesNothing) {
  struct Case {
    const char* what;
    // The change made between opening the set and the write under test. ASSERT macros return from
    // the function they stand in, which must be void, so a failure here ends the lambda and not
    // the test.
    std::function<void(const ScratchDir&)> takeAway;
    bool newFile;  // a file of the name is there afterwards
    bool throughLink = false;  // CARDS.SET is a symbolic link to A.SET
  };
  const Case cases[] = {
      {"removed", [](const ScratchDir& d) { ASSERT_EQ(unlink((d / "CARDS.SET").c_str()), 0); }, false},
      {"replaced by a rename", [](const ScratchDir& d) {
         // The new contents are eight bytes, as long as the old, so the length of the file cannot
         // give the exchange away.
         d.Put("new.tmp", "NEWFILE!");
         ASSERT_EQ(rename((d / "new.tmp").c_str(), (d / "CARDS.SET").c_str()), 0);
       }, true},
      {"removed and written anew", [](const ScratchDir& d) {
         ASSERT_EQ(unlink((d / "CARDS.SET").c_str()), 0);
         d.Put("CARDS.SET", "NEWFILE!");
       }, true},
      // An editor's backup: the old file keeps its only link, under another name.
      {"renamed away and written anew", [](const ScratchDir& d) {
         ASSERT_EQ(rename((d / "CARDS.SET").c_str(), (d / "CARDS.SET~").c_str()), 0);
         d.Put("CARDS.SET", "NEWFILE!");
         unlink((d / "CARDS.SET~").c_str());
       }, true},
      // The watch is of the file the link led to, which the change leaves alone.
      {"a link to it retargeted", [](const ScratchDir& d) {
         d.Put("B.SET", "NEWFILE!");
         ASSERT_EQ(symlink("B.SET", (d / "link.tmp").c_str()), 0);
         // rename replaces the link itself and does not follow it. A.SET keeps its name and its
         // contents, and only what CARDS.SET leads to has changed.
         ASSERT_EQ(rename((d / "link.tmp").c_str(), (d / "CARDS.SET").c_str()), 0);
       }, true, true},
  };
  for (const bool watched : {true, false}) {
    // The setting is not part of a RecordFile, so it is made before the file is opened. The three
    // loops run each of the five changes four times, with and without a watch and with and without
    // an earlier write.
    dosfile::UseNameWatches(watched);
    for (const bool writtenBefore : {true, false}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (watched ? ", name watched" : ", name looked at every write") +
                     (writtenBefore ? ", after a write" : ", before the first write"));
        if (c.throughLink) {
          dir.Put("A.SET", std::string(8, '\0'));
          ASSERT_EQ(symlink("A.SET", (dir / "CARDS.SET").c_str()), 0);
        } else {
          dir.Put("CARDS.SET", std::string(8, '\0'));
        }
        dosfile::OpenExisting(file, dir / "cards.set");  // found as DOS finds it
        dosfile::Seek(file, 1);
        // Record 1 is bytes 2 and 3, which is where the expected old contents further down have
        // their 01. The write under test goes to record 2, so a stray one would show in bytes 4
        // and 5.
        if (writtenBefore) dosfile::WriteRecord(file, 1);
        c.takeAway(dir);
        dosfile::Seek(file, 2);
        try {
          dosfile::WriteRecord(file, 1);
          ADD_FAILURE() << "the write went on";
        } catch (const program::ProgramEnd& end) {
          EXPECT_EQ(end.code, 2);
          // The message has the name as the caller gave it, in small letters, and no operation
          // before it, unlike the errors of read and create.
          EXPECT_EQ(end.message, "Runtime error 2 at " + dir / "cards.set");
          EXPECT_EQ(end.reason, "the set file was removed or replaced by another program");
        }
        if (c.newFile) {
          EXPECT_EQ(dir.Get("CARDS.SET"), "NEWFILE!");
        }
        char bytes[8] = {};
        // The name is gone or leads to another file by now, so the old file can be reached only
        // through the descriptor that is still open. That is why Close comes after this check.
        ASSERT_EQ(pread(file.fd, bytes, sizeof bytes, 0), 8);
        const std::string before = writtenBefore ? std::string("\0\0\x01\0\0\0\0\0", 8) : std::string(8, '\0');
        EXPECT_EQ(std::string(bytes, 8), before) << "the old file was written to";
        dosfile::Close(file);
        // Not all of these names are there in each case, so the results are ignored. What is left
        // would spoil the next round: symlink fails when CARDS.SET exists.
        for (const char* name : {"CARDS.SET", "A.SET", "B.SET"}) unlink((dir / name).c_str());
      }
    }
  }
}

// Changes that leave the name naming the open file (a chmod, a second link
// made and taken away, a second descriptor of it closed) are no reason to
// stop; a removal after them still is.
TEST_F(RecordFiles, ChangesThatLeaveTheNameAsItWasLetTheWritesGoOn) {
  for (const bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "name watched" : "name looked at every write");
    dosfile::UseNameWatches(watched);
    dir.Put("CARDS.SET", std::string(8, '\0'));
    dosfile::OpenExisting(file, dir / "CARDS.SET");
    dosfile::RecordFile second;
    dosfile::OpenForReading(second, dir / "CARDS.SET");
    // This first write comes before the changes, so that a watch, which is made at the first
    // write, is there to see them.
    dosfile::WriteRecord(file, 1);
    ASSERT_EQ(chmod((dir / "CARDS.SET").c_str(), 0600), 0);
    // The link count goes from one to two and back, so the file has changed but its name still
    // leads to it.
    ASSERT_EQ(link((dir / "CARDS.SET").c_str(), (dir / "LINK").c_str()), 0);
    ASSERT_EQ(unlink((dir / "LINK").c_str()), 0);
    dosfile::Close(second);
    dosfile::WriteRecord(file, 2);
    dosfile::WriteRecord(file, 3);
    // The three writes follow one another from record 0, so none was lost or written twice. The
    // last two bytes are still the original zeros.
    EXPECT_EQ(dir.Get("CARDS.SET"), std::string("\x01\0\x02\0\x03\0\0\0", 8));
    ASSERT_EQ(unlink((dir / "CARDS.SET").c_str()), 0);
    EXPECT_THROW(dosfile::WriteRecord(file, 4), program::ProgramEnd)
        << "a removal after them still ends the writes";
    dosfile::Close(file);
  }
}

// The program's own rename of a file it has open (the new set file of a
// size change put in place) leaves it writable under the new name.
TEST_F(RecordFiles, AFileThisProgramRenamedIsStillItsOwnUnderTheNewName) {
  dosfile::Create(file, dir / ".new");
  ASSERT_EQ(rename((dir / ".new").c_str(), (dir / "CARDS.SET").c_str()), 0);
  // The rename above is a bare system call of which the open file knows nothing. This call tells
  // it the new name; otherwise the next write would look for .new, find it gone and end with error
  // 2, as after a removal by another program.
  dosfile::RenamedOpenFiles(dir / ".new", dir / "CARDS.SET");
  dosfile::WriteRecord(file, 7);
  EXPECT_EQ(dir.Get("CARDS.SET"), std::string("\x07\0", 2));
}

TEST_F(RecordFiles, EveryWriteIsVisibleToAnotherReaderBeforeClose) {
  dosfile::Create(file, dir / "cards.set");
  // The second reader has a descriptor of its own and is opened while the file is still empty, so
  // it sees a record only once the write has reached the system.
  std::ifstream other(dir / "cards.set", std::ios::binary);
  for (int16_t n = 1; n <= 3; ++n) {
    dosfile::Seek(file, n);
    // Multiplying by 257 puts n into both bytes: 2 becomes 514, which is 02 02. The comparison
    // below thus does not depend on the byte order.
    dosfile::WriteRecord(file, static_cast<int16_t>(n * 257));
    char bytes[2] = {};
    // An end-of-file or failure state left in the stream would make the next read fail, whatever
    // the file holds.
    other.clear();
    other.seekg(n * 2);
    other.read(bytes, 2);
    ASSERT_EQ(other.gcount(), 2) << "record " << n;
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), n);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), n);
  }
  // Being visible to other readers is not the same as being on the disk. The mark stays set
  // through all the writes until Flush has synced the file.
  EXPECT_TRUE(dosfile::WrittenSinceSync(file));
  dosfile::Flush(file);
  EXPECT_FALSE(dosfile::WrittenSinceSync(file));
}

TEST_F(RecordFiles, CreateReplacesAnExistingFileWithAnEmptyOne) {
  dir.Put("cards.set", std::string(20, '\x05'));
  dosfile::Create(file, dir / "cards.set");
  EXPECT_EQ(dosfile::SizeInRecords(file), 0);
  dosfile::Close(file);
  EXPECT_EQ(dir.Get("cards.set"), "");
}

TEST_F(RecordFiles, OpeningAgainClosesTheFileFirst) {
  dir.Put("a.set", std::string("\x01\x00", 2));
  dir.Put("b.set", std::string("\x02\x00", 2));
  // Counts this process's open descriptors through Linux's /proc. The directory iterator has one
  // open itself while it counts, but it does so in both calls, so the comparison holds.
  const auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
  };
  dosfile::OpenExisting(file, dir / "a.set");
  const auto withOne = openDescriptors();
  dosfile::OpenExisting(file, dir / "b.set");
  EXPECT_EQ(openDescriptors(), withOne) << "the descriptor of a.set was not given back";
  EXPECT_EQ(dosfile::ReadRecord(file), 2);
}

TEST_F(RecordFiles, OperationsOnAFileThatIsNotOpenAreRunTimeError103) {
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::SizeInRecords(file); }), 103);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::SizeInRecordsAtOpen(file); }), 103);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Seek(file, 0); }), 103);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::ReadRecord(file); }), 103);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::WriteRecord(file, 1); }), 103);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Close(file); }), 103);
  // Flush is the program's own durability step, not a DOS file operation.
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Flush(file); }), -1);

  dosfile::Create(file, dir / "cards.set");
  dosfile::Close(file);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::ReadRecord(file); }), 103) << "after Close";
}

TEST_F(RecordFiles, SeekBeforeTheStartIsRunTimeError156) {
  dosfile::Create(file, dir / "cards.set");
  // The refused Seek must leave the file open and empty, or the size asked for next would fail or
  // differ.
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Seek(file, -1); }), 156);
  EXPECT_EQ(dosfile::SizeInRecords(file), 0);
}

TEST_F(RecordFiles, OpenFailuresGiveTheirDosCodes) {
  std::filesystem::create_directory(dir / "sub");
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::OpenExisting(file, dir / "missing.set"); }), 2);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::OpenExisting(file, dir / "nodir/cards.set"); }), 3);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Create(file, dir / "nodir/cards.set"); }), 3);
  // A directory is no file, whoever runs the test.
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::OpenExisting(file, dir / "sub"); }), 5);
  // SUB is matched to the directory sub without regard to case, so Create finds something in the
  // way and does not make a file of that name beside it.
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Create(file, dir / "SUB"); }), 5);
  EXPECT_FALSE(dosfile::IsOpen(file));
}

TEST_F(RecordFiles, AReadOnlyFileCannotBeOpenedForWriting) {
  if (geteuid() == 0) GTEST_SKIP() << "root passes permission checks";
  dir.Put("cards.set", std::string(4, '\0'));
  std::filesystem::permissions(dir / "cards.set", std::filesystem::perms::owner_read);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::OpenExisting(file, dir / "cards.set"); }), 5);
  // Create reuses the entry that is there, so the file's own permissions count, and a writable
  // directory does not help.
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::Create(file, dir / "cards.set"); }), 5);
}

// The lock as another program sees it: a description of its own asking the
// kernel who holds a write lock over [start, start + 1).
short LockTypeSeenElsewhere(const std::string& path, off_t start) {
  // Locks of this kind belong to the open file description and not to the process, so a second
  // open in the same process meets them as another program would.
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  // The word struct is needed because flock is also the name of a function. The braces set l_pid
  // to 0, which the F_OFD commands require.
  struct flock probe {};
  // A write lock conflicts with read and write locks alike, so asking for one finds either kind.
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = start;
  probe.l_len = 1;
  // Nothing is locked by this call. The kernel sets l_type to F_UNLCK if the lock could be had,
  // and otherwise fills in the lock that stands in its way.
  const int result = fcntl(fd, F_OFD_GETLK, &probe);
  close(fd);
  // -1 also covers a failed open, since fcntl fails on the descriptor -1. It is neither F_WRLCK
  // nor F_UNLCK, so the comparisons below fail on it.
  return result == 0 ? probe.l_type : static_cast<short>(-1);
}

TEST_F(RecordFiles, ALockedFileIsRefusedToEveryOtherOpenUntilItIsClosed) {
  dir.Put("cards.set", std::string(6, '\0'));
  ASSERT_TRUE(dosfile::OpenLocked(file, dir / "cards.set"));
  // Each of these is another open file of the same set file.
  for (const std::string name : {"cards.set", "CARDS.SET", "Cards.Set"}) {
    RecordFile second;
    // A lock held elsewhere is reported as false and not as a run-time error, so the caller can
    // tell it from a file that cannot be opened.
    EXPECT_FALSE(dosfile::OpenLocked(second, dir / name)) << name;
    EXPECT_FALSE(dosfile::IsOpen(second)) << name << ": a refused file is closed again";
  }
  RecordFile unlocked;
  // The lock binds only those who ask for it: a plain open of the same file succeeds, and it is
  // TryLock that reports the other holder.
  dosfile::OpenExisting(unlocked, dir / "cards.set");
  EXPECT_EQ(dosfile::TryLock(unlocked), dosfile::LockResult::HeldElsewhere);
  dosfile::Close(unlocked);

  dosfile::Close(file);
  RecordFile after;
  EXPECT_TRUE(dosfile::OpenLocked(after, dir / "cards.set")) << "the lock went with the close";
  EXPECT_EQ(dosfile::TryLock(after), dosfile::LockResult::Held) << "asking again keeps it";
  dosfile::Close(after);
}

TEST_F(RecordFiles, TheLockCoversTheWholeFileAndWhatItGrowsTo) {
  dir.Put("cards.set", std::string(6, '\0'));
  EXPECT_EQ(LockTypeSeenElsewhere(dir / "cards.set", 0), F_UNLCK) << "no lock before the open";
  ASSERT_TRUE(dosfile::OpenLocked(file, dir / "cards.set"));
  // The file has six bytes. 5 is the last of them, 6 the first that a further record would take,
  // and the last offset is far beyond both.
  for (const off_t start : {off_t{0}, off_t{5}, off_t{6}, off_t{1} << 20}) {
    EXPECT_EQ(LockTypeSeenElsewhere(dir / "cards.set", start), F_WRLCK) << "byte " << start;
  }
}

TEST_F(RecordFiles, OpenLockedFailsAsOpenExistingDoes) {
  // A missing file ends in the error OpenExisting gives and not in false. The file stays closed,
  // which is why TryLock in the next line gives 103.
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::OpenLocked(file, dir / "missing.set"); }), 2);
  EXPECT_EQ(RunTimeErrorOf([&] { dosfile::TryLock(file); }), 103);
}

TEST_F(RecordFiles, CreateLockedEmptiesAndLocksButNeverEmptiesAFileLockedElsewhere) {
  dir.Put("cards.new", std::string(8, '\x05'));
  dosfile::CreateLocked(file, dir / "cards.new");
  EXPECT_EQ(dosfile::SizeInRecords(file), 0);
  EXPECT_TRUE(dosfile::WrittenSinceSync(file)) << "the new length must reach the disk too";
  RecordFile second;
  EXPECT_FALSE(dosfile::OpenLocked(second, dir / "cards.new"));

  dosfile::WriteRecord(file, 7);
  try {
    // The lock has to be had before the file is emptied. In the other order the holder's record 7
    // would be gone by the time error 32, the DOS sharing violation, was raised.
    dosfile::CreateLocked(second, dir / "CARDS.NEW");
    FAIL() << "expected run-time error 32";
  } catch (const program::ProgramEnd& end) {
    EXPECT_EQ(end.code, 32);
    EXPECT_EQ(end.message, "Runtime error 32 at create " + (dir / "CARDS.NEW"));
  }
  EXPECT_FALSE(dosfile::IsOpen(second));
  EXPECT_EQ(dir.Get("cards.new"), std::string("\x07\x00", 2)) << "the holder's record is still there";
}

TEST_F(RecordFiles, SyncWrittenFilesSyncsEachWrittenFileOnce) {
  dir.Put("a.set", std::string(4, '\0'));
  dir.Put("b.set", std::string(4, '\0'));
  RecordFile a, b;
  dosfile::OpenExisting(a, dir / "a.set");
  dosfile::OpenExisting(b, dir / "b.set");
  // RecordSyncs is a running total, so the difference around the body counts just the syncs made
  // within it, whatever earlier tests have added.
  const auto syncsOf = [](auto body) {
    const long before = dosfile::RecordSyncs();
    body();
    return dosfile::RecordSyncs() - before;
  };
  EXPECT_EQ(syncsOf([] { dosfile::SyncWrittenFiles(); }), 0) << "nothing written";
  dosfile::WriteRecord(a, 1);
  EXPECT_TRUE(dosfile::WrittenSinceSync(a));
  EXPECT_FALSE(dosfile::WrittenSinceSync(b));
  EXPECT_EQ(syncsOf([] { dosfile::SyncWrittenFiles(); }), 1);
  EXPECT_FALSE(dosfile::WrittenSinceSync(a));
  EXPECT_EQ(syncsOf([] { dosfile::SyncWrittenFiles(); }), 0) << "a is synced already";
  dosfile::WriteRecord(a, 2);
  dosfile::WriteRecord(b, 3);
  dosfile::WriteRecord(b, 4);
  // Three writes to two files make two syncs: b was written twice but is synced once.
  EXPECT_EQ(syncsOf([] { dosfile::SyncWrittenFiles(); }), 2);
  dosfile::WriteRecord(a, 5);
  // Close syncs a file that has unsynced writes and spares one that has none. a was written after
  // the last sync and b was not, so closing both makes one sync.
  EXPECT_EQ(syncsOf([&] {
              dosfile::Close(a);
              dosfile::Close(b);
            }),
            1)
      << "only a was written since";
  EXPECT_EQ(syncsOf([] { dosfile::SyncWrittenFiles(); }), 0) << "closed files are no longer listed";
}

}  // namespace
