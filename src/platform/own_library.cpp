// SPDX-License-Identifier: MIT
#include "platform/own_library.h"

#include <dlfcn.h>

namespace own_library {

Library::Library(const char* name) : name_(name) {
  handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle_ != nullptr) return;
  const char* why = dlerror();
  why_ = why != nullptr ? why : name_ + ": not found";
}

void* Library::Symbol(const char* symbol) {
  void* found = handle_ != nullptr ? dlsym(handle_, symbol) : nullptr;
  // One failed lookup sticks, so Complete can be asked once after the whole series of Find calls.
  lacking_ = lacking_ || found == nullptr;
  return found;
}

bool Library::Complete() {
  if (handle_ == nullptr) return false;
  if (!lacking_) return true;
  // Pointers that Find has already filled in must not be called after this; they are usable only
  // when Complete returns true.
  dlclose(handle_);
  handle_ = nullptr;
  why_ = name_ + " lacks a function this program needs";
  return false;
}

}  // namespace own_library
