// SPDX-License-Identifier: MIT
#include "app/directory_option.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "app/shell/contract.h"
#include "platform/files/working_directory.h"
#include "platform/printable.h"
#include "platform/program.h"

namespace {

// Walks the arguments from argv[1], changing directory as each option is read, so a relative DIR
// starts from the one before. A "--", an argument of another kind or an error stops the walk. The
// caller gets back either the count to skip or an exit status.
constexpr std::string_view kLong = "--directory";

}  // namespace

DirectoryOptions EnterChosenDirectories(int argc, char** argv) {
  DirectoryOptions result;
  int next = 1;
  while (next < argc) {
    const std::string_view arg = argv[next];
    std::string directory;
    int used = 1;
    if (arg == "-C" || arg == kLong) {
      if (next + 1 >= argc) {
        std::fprintf(stderr, "cardolog: %s needs a directory\n", std::string(arg).c_str());
        result.exitStatus = shell::kUsage;
        return result;
      }
      directory = argv[next + 1];
      used = 2;
    } else if (arg.starts_with("-C")) {
      // The bare -C was caught above, so at least one character is left here.
      directory = arg.substr(2);
    } else if (arg.starts_with(std::string(kLong) + "=")) {
      directory = arg.substr(kLong.size() + 1);
    } else if (arg == "--") {
      result.optionsEnded = true;
      ++next;
      break;
    } else {
      break;
    }
    const dosfile::DirectoryChange change = dosfile::ChangeDirectory(directory);
    if (change.dosError != 0) {
      std::fprintf(stderr, "cardolog: cannot work in %s: %s\n", printable::Escaped(directory).c_str(),
                   change.reason.c_str());
      result.exitStatus = program::ExitStatusOf(change.dosError);
      return result;
    }
    next += used;
  }
  // next stands one past the last argument taken: for "-C sets --" it ends at 4, giving 3.
  result.taken = next - 1;
  return result;
}
