// SPDX-License-Identifier: MIT
// A shared library the program loads itself when it first needs it (dlopen),
// so that a process that never needs it never loads it: the shell commands
// and --version start with the C library alone. Its functions are looked up
// by the names and the types their headers give them. A library that is
// loaded stays loaded for the rest of the process.
#pragma once
#include <string>

namespace own_library {

class Library {
 public:
  explicit Library(const char* name);
  // The function named symbol, of the type of function; nullptr when the
  // library is not loaded or lacks it.
  template <typename F>
  void Find(F& function, const char* symbol) {
    function = reinterpret_cast<F>(Symbol(symbol));
  }
  // Whether it is loaded with every function Find looked for; if not, it is
  // let go again and Why says what was wrong.
  bool Complete();
  const std::string& Why() const { return why_; }

 private:
  void* Symbol(const char* symbol);
  std::string name_;
  void* handle_ = nullptr;
  bool lacking_ = false;
  std::string why_;
};

}  // namespace own_library
