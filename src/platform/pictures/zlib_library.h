// SPDX-License-Identifier: MIT
// zlib, loaded on its first use (dlopen) rather than by every process: only
// the title's font (gzipped) and the kitty image (compressed) need it, and a
// shell command or --version never draws a title.
#pragma once
#include <zlib.h>

#include <string>

namespace zlib_library {

inline constexpr const char* kLibrary = "libz.so.1";

struct Zlib {
  decltype(&::gzopen) gzopen = nullptr;
  decltype(&::gzread) gzread = nullptr;
  decltype(&::gzclose) gzclose = nullptr;
  decltype(&::compressBound) compressBound = nullptr;
  decltype(&::compress2) compress2 = nullptr;
  bool loaded = false;
  std::string why;  // the loader's words when it is not loaded
};

// Loaded on the first call; the functions are set only when loaded is.
const Zlib& Lib();

}  // namespace zlib_library
