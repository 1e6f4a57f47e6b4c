// SPDX-License-Identifier: MIT
#include "platform/pictures/zlib_library.h"

#include "platform/own_library.h"

namespace zlib_library {

// The first call looks the functions up and keeps the outcome, good or bad, in a static, so a
// failed load is not tried again.
const Zlib& Lib() {
  static const Zlib zlib = [] {
    Zlib lib;
    own_library::Library library(kLibrary);
    library.Find(lib.gzopen, "gzopen");
    library.Find(lib.gzread, "gzread");
    library.Find(lib.gzclose, "gzclose");
    library.Find(lib.compressBound, "compressBound");
    library.Find(lib.compress2, "compress2");
    if (library.Complete()) {
      lib.loaded = true;
      return lib;
    }
    // A fresh object, so a partial lookup leaves no pointer set.
    Zlib none;
    none.why = library.Why();
    return none;
  }();
  return zlib;
}

}  // namespace zlib_library
