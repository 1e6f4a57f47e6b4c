// SPDX-License-Identifier: MIT
#include "platform/terminal/locale_choice.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace locale_choice {
namespace {

// Sets the locale by trying requests from the widest to the narrowest: all categories, then the
// character type alone, then the character type under the name below. Each is made only when the
// one before it failed, and when none works the result carries a note instead. The overload
// without arguments runs the same steps on the real system calls.
constexpr const char* kUtf8Fallback = "C.UTF-8";

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

bool NamesUtf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = locale.substr(dot + 1);
  // Without an '@' find gives npos, and substr then keeps the whole rest.
  codeset = codeset.substr(0, codeset.find('@'));
  return SameLetters(codeset, "UTF-8") || SameLetters(codeset, "utf8");
}

Choice Take(const System& system) {
  if (system.setLocale(LC_ALL, "")) return {system.utf8(), {}};
  // The variable that names the character type, as setlocale reads them.
  std::string variable, name;
  for (const char* candidate : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = system.getenv(candidate);
    // A variable set to nothing counts as unset, so an empty LC_ALL lets LANG supply the name.
    if (value != nullptr && *value != '\0') {
      variable = candidate;
      name = value;
      break;
    }
  }
  // The other categories stay as they are; the character type may still be installed.
  if (system.setLocale(LC_CTYPE, "")) return {system.utf8(), {}};
  // Only a name that asks for UTF-8 gets the fallback. utf8() must come after setLocale, because
  // it reports on the character type now in use.
  if (NamesUtf8(name) && system.setLocale(LC_CTYPE, kUtf8Fallback) && system.utf8()) return {true, {}};
  const std::string named = variable.empty() ? "the locale" : "the locale " + variable + "=" + name;
  return {false, "cardolog: drawn with plain characters: " + named + " is not installed" +
                     (NamesUtf8(name) ? std::string(", nor ") + kUtf8Fallback : std::string())};
}

Choice Take() {
  return Take({[](const char* name) { return static_cast<const char*>(std::getenv(name)); },
               [](int category, const char* locale) { return std::setlocale(category, locale) != nullptr; },
               [] { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }});
}

}  // namespace locale_choice
