// SPDX-License-Identifier: MIT
#include "platform/terminal/locale_choice.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <set>
#include <string>

namespace {

TEST(LocaleNames, TheCodesetAfterTheDotSaysUtf8) {
  for (const char* yes : {"en_US.UTF-8", "de_DE.utf8@euro", "C.UTF-8", "fr_FR.Utf-8"})
    EXPECT_TRUE(locale_choice::NamesUtf8(yes)) << yes;
  // A bare "UTF-8" is refused because it has no dot, so nothing in it counts as a codeset;
  // "xx.UTF-16" has one, but a different one.
  for (const char* no : {"", "C", "POSIX", "en_US", "de_DE.ISO-8859-1", "UTF-8", "xx.UTF-16"})
    EXPECT_FALSE(locale_choice::NamesUtf8(no)) << no;
}

// A system with some locales installed; setlocale of "" takes the name the
// environment gives the character type.
struct FakeSystem {
  std::map<std::string, std::string> env;
  std::set<std::string> installed;
  // Starts as "C", the locale a C program runs in until setlocale succeeds.
  std::string ctype = "C";

  // The character type's locale, the one category modelled here.
  std::string Named() const {
    // The order is the precedence POSIX gives these variables. One set to an empty string is
    // passed over like an unset one.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const auto it = env.find(name);
      if (it != env.end() && !it->second.empty()) return it->second;
    }
    return "C";
  }

  // The lambdas hold this, so the FakeSystem must outlive the returned calls, and they see its
  // state as it is when they run.
  locale_choice::System Calls() {
    return {[this](const char* name) {
              const auto it = env.find(name);
              return it == env.end() ? static_cast<const char*>(nullptr) : it->second.c_str();
            },
            [this](int, const char* locale) {
              const std::string name = *locale == '\0' ? Named() : locale;
              // "C" needs no entry in installed. A refusal returns before ctype is assigned, so
              // the previous locale stays in force, as with setlocale.
              if (name != "C" && installed.count(name) == 0) return false;
              ctype = name;
              return true;
            },
            [this] { return locale_choice::NamesUtf8(ctype); }};
  }
};

TEST(LocaleChoice, AnUninstalledUtf8LocaleStillDrawsUtf8OrSaysWhyNot) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::set<std::string> installed;
    bool utf8;
    const char* note;
  };
  // In the second case, asking for "" resolves to en_US.UTF-8 and fails, leaving ctype at "C";
  // only a request for "C.UTF-8" can then make the codeset UTF-8. The ISO-8859-1 case has C.UTF-8
  // installed too, yet must stay without UTF-8.
  const Case cases[] = {
      {"installed", {{"LANG", "en_US.UTF-8"}}, {"en_US.UTF-8", "C.UTF-8"}, true, ""},
      {"not installed: C.UTF-8 instead", {{"LANG", "en_US.UTF-8"}}, {"C.UTF-8"}, true, ""},
      {"LC_ALL names it", {{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "C"}}, {"C.UTF-8"}, true, ""},
      {"neither installed",
       {{"LANG", "en_US.UTF-8"}},
       {},
       false,
       "cardolog: drawn with plain characters: the locale LANG=en_US.UTF-8 is not installed, nor C.UTF-8"},
      {"another codeset, not installed",
       {{"LC_CTYPE", "de_DE.ISO-8859-1"}},
       {"C.UTF-8"},
       false,
       "cardolog: drawn with plain characters: the locale LC_CTYPE=de_DE.ISO-8859-1 is not installed"},
      {"the plain C locale asked for", {{"LANG", "C"}}, {"C.UTF-8"}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, since a successful call changes ctype and would carry over into the
    // next.
    FakeSystem system;
    system.env = c.env;
    system.installed = c.installed;
    const locale_choice::Choice choice = locale_choice::Take(system.Calls());
    EXPECT_EQ(choice.utf8, c.utf8);
    EXPECT_EQ(choice.note, c.note);
  }
}

}  // namespace
