// Files of 2-byte records: 16-bit signed values, low byte first, record n at
// byte 2 × n. There is no buffering: every write goes to the operating system
// at once, so a record shown as written survives the program being killed.
// Durability against a power cut comes from Flush, which the operations call
// when they end, and from Close.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dosfile {

struct RecordFile {
  int fd = -1;
  std::string name;       // as the program named it
  bool changed = false;   // written since the last Flush
};

bool IsOpen(const RecordFile& f);
// Read and write, standing at record 0. An open f is closed first.
void OpenExisting(RecordFile& f, std::string_view name);
// Creates or empties the file. An open f is closed first.
void Create(RecordFile& f, std::string_view name);
// Whole records; an odd last byte is not one.
int32_t SizeInRecords(RecordFile& f);
// Past the end is allowed (a write there extends the file with zeros
// between); before the start is a seek error (156).
void Seek(RecordFile& f, int32_t record);
// At the position, which then moves on; at or past the end: 100.
int16_t ReadRecord(RecordFile& f);
void WriteRecord(RecordFile& f, int16_t value);
// fdatasync if written since the last flush; nothing for a closed file.
void Flush(RecordFile& f);
// Flush, then close; f is no longer open, even when that fails.
void Close(RecordFile& f);

}  // namespace dosfile
