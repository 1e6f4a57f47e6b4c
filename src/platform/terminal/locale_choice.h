// SPDX-License-Identifier: MIT
// The locale the screens are drawn in. The user's own, from the
// environment; where it is not installed but names UTF-8 (a container, a
// minimal system with LANG=en_US.UTF-8), C.UTF-8 for the character type, as
// tmux does, so that the line drawing still shows. Where only plain
// characters are left, a line says why.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace locale_choice {

struct Choice {
  bool utf8 = false;
  std::string note;  // why plain characters although the user asked otherwise; empty when not
};

// What Take asks of the system: the environment, setlocale (false when the
// locale is not installed) and whether the character type now in use is UTF-8.
struct System {
  std::function<const char*(const char* name)> getenv;
  std::function<bool(int category, const char* locale)> setLocale;
  std::function<bool()> utf8;
};

// Whether a locale's name says UTF-8 for its codeset (en_US.UTF-8, de_DE.utf8@euro).
bool NamesUtf8(std::string_view locale);

Choice Take(const System& system);
// With the process's own environment and locale.
Choice Take();

}  // namespace locale_choice
