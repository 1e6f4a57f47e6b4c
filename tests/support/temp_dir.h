// SPDX-License-Identifier: MIT
// A fresh directory for one test, made the current directory while it lives:
// the program works on set files in the current directory.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempDir {
 public:
  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "cardolog-XXXXXX").string();
    path_ = mkdtemp(templ.data());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Removes everything in the directory, for the next case of a table.
  void Empty() const {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry.path());
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

inline void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A set file of records 0..counts.size()-1 (record 0 first), low byte first.
inline void WriteSetFile(const std::string& name, const std::vector<int16_t>& records) {
  std::string bytes;
  for (int16_t r : records) {
    bytes += static_cast<char>(static_cast<uint16_t>(r) & 0xFF);
    bytes += static_cast<char>(static_cast<uint16_t>(r) >> 8);
  }
  WriteBytes(name, bytes);
}

inline std::vector<int16_t> ReadSetFile(const std::string& name) {
  const std::string bytes = ReadBytes(name);
  std::vector<int16_t> records;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    records.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  return records;
}
