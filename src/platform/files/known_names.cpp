// SPDX-License-Identifier: MIT
#include "platform/files/known_names.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace dosfile {
namespace {

// Few at a time: one per file an operation is writing anew.
std::vector<std::pair<std::string, std::string>>& Names() {
  // Built on first use, so a call during another file's static initialisation still finds a
  // constructed list.
  static std::vector<std::pair<std::string, std::string>> names;
  return names;
}

}  // namespace

void KnowAs(std::string_view hidden, std::string_view known) {
  // Keeps one entry per hidden name: KnownName returns the first match, so an older entry left
  // here would hide the new one.
  Forget(hidden);
  Names().emplace_back(hidden, known);
}

void Forget(std::string_view hidden) {
  auto& names = Names();
  // A name not listed changes nothing, so KnowAs can call this for a new one.
  names.erase(std::remove_if(names.begin(), names.end(), [&](const auto& e) { return e.first == hidden; }),
              names.end());
}

std::string KnownName(std::string_view name) {
  // Compared byte for byte, directory included, so callers must pass the path exactly as KnowAs
  // got it.
  for (const auto& [hidden, known] : Names())
    if (hidden == name) return known;
  return std::string(name);
}

bool IsHidden(std::string_view name) {
  return std::any_of(Names().begin(), Names().end(), [&](const auto& e) { return e.first == name; });
}

}  // namespace dosfile
