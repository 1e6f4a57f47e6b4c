// SPDX-License-Identifier: MIT
// `cardolog create NAME CARDS SETS FULLNAME`: the set "Create a New Set"
// makes for the same answers, written by its own procedure. The words come
// from the shell in UTF-8 and are taken as the keyboard would type them, in
// code page 437; what the form would ask for again, and what it would cut
// short, is refused here, so that a script never gets a set it did not ask for.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/contract.h"
#include "app/shell/options.h"
#include "platform/cp437.h"
#include "platform/files/file_names.h"
#include "platform/files/file_name_text.h"
#include "platform/printable.h"
#include "platform/utf8.h"
#include "setfiles/create_set.h"
#include "setfiles/open_set.h"
#include "system/parse_number.h"

namespace shell {
namespace {

// The code page 437 text a UTF-8 word types; nothing when a character has
// no key (not in code page 437, or a control).
std::optional<std::string> Typed(std::string_view word) {
  std::string typed;
  for (std::size_t at = 0; at < word.size();) {
    const std::optional<char32_t> ch = utf8::Decode(word, at);
    if (!ch || *ch < 0x20 || *ch == 0x7F) return std::nullopt;
    const std::optional<uint8_t> byte = cp437::FromUnicode(*ch);
    if (!byte) return std::nullopt;
    typed += static_cast<char>(*byte);
  }
  return typed;
}

int Refuse(const std::string& what, const std::string& word, const std::string& why) {
  return Usage("create: " + what + " " + printable::Escaped(word) + " " + why);
}

int Exists(const std::string& path) {
  std::fprintf(stderr, "cardolog: %s exists; --replace replaces it\n", printable::Escaped(path).c_str());
  return kCannotCreate;
}

int Create(const std::vector<std::string>& given) {
  std::vector<std::string> operands = given;
  const bool replace = TakeOption(operands, "--replace");
  if (operands.size() != 4) return Usage("create takes a name, a number of cards, a number of sets and a full name");
  // NAME as every command takes SET: "topps.set" is the set TOPPS.SET names.
  const std::string nameWord(WithoutSetExtension(operands[0]));
  const std::string& cardsWord = operands[1];
  const std::string& setsWord = operands[2];
  const std::string& fullNameWord = operands[3];

  const std::optional<std::string> typedName = Typed(nameWord);
  if (!typedName) return Refuse("the name", operands[0], "has a character the keyboard cannot type");
  if (typedName->size() > kMaxSetFileName)
    return Refuse("the name", operands[0], "is longer than " + std::to_string(kMaxSetFileName) + " characters");
  const std::string name = file_name_text::FromTyped(*typedName);
  if (!IsUsableSetName(name)) return Refuse("the name", operands[0], "is not a name for a set (empty, hidden, or with a /)");

  const int32_t cards = ParseNumber(cardsWord);
  if (cardsWord.size() > kMaxSetText || ParseError != 0 || !IsUsableNumberOfCards(cards))
    return Refuse("the number of cards", cardsWord, "is not a number from 1 to 32767");

  const std::optional<std::string> sets = Typed(setsWord);
  if (!sets || !IsUsableNumberOfSets(*sets))
    return Refuse("the number of sets", setsWord,
                  "is not a number from 1 to " + std::to_string(kMostSetsToComplete) + " in at most " +
                      std::to_string(kMaxSetsText) + " characters");

  const std::optional<std::string> fullName = Typed(fullNameWord);
  if (!fullName) return Refuse("the full name", fullNameWord, "has a character the keyboard cannot type");
  if (fullName->size() > kMaxSetText)
    return Refuse("the full name", fullNameWord, "is longer than " + std::to_string(kMaxSetText) + " characters");

  const dosfile::NameOnDisk existing = dosfile::FindOnDisk(name + ".SET");
  if (existing.exists) {
    if (SetOpenElsewhere(existing.path)) {
      std::fprintf(stderr, "cardolog: %s is open in another CARDOLOG; close it there first\n",
                   printable::Escaped(existing.path).c_str());
      return kSetBusy;
    }
    if (!replace) return Exists(existing.path);
  }
  OpenSet.SetFileName = name;
  OpenSet.FullName = *fullName;
  // Another creation of the same name may have come first meanwhile.
  if (!WriteSetFiles(static_cast<int16_t>(cards), cardsWord, *sets, !replace))
    return Exists(dosfile::FindOnDisk(name + ".SET").path);
  return kDone;
}

}  // namespace

const Command kCreateCommand = {
    "create", "[--replace] NAME CARDS SETS FULLNAME", "a new set, as Create a New Set makes it",
    "Creates NAME.SET with CARDS cards, none held yet, and NAME.INF with\n"
    "FULLNAME and the number of SETS to complete: the files Create a New Set\n"
    "writes for the same answers: CARDS from 1 to 32767, SETS from 1 to 99\n"
    "(otherwise exit 64); a final .SET of NAME, in any case, is dropped. A set\n"
    "of that name is left alone (exit 73) unless --replace is given.\n"
    "  --replace  replace an existing set of that name\n",
    "--replace ", Create};

}  // namespace shell
