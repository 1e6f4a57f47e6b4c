// SPDX-License-Identifier: MIT
// The directory the program works in: every set file, export and default
// printer file is named relative to it.
#pragma once
#include <string>
#include <string_view>

namespace dosfile {

struct DirectoryChange {
  int dosError = 0;    // 0 done; 3 no such directory, 5 access denied, ...
  std::string reason;  // the system's words for a failure
};

// Makes path the working directory.
DirectoryChange ChangeDirectory(std::string_view path);

}  // namespace dosfile
