// SPDX-License-Identifier: MIT
// "Create a New Set": a question, a form of four answers, then a new set file
// with a count of 0 for every card and a new info file. The new set is not
// opened; afterwards no set file is open.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The answers the form takes, for every way of creating a set: the typed
// base name cut to kMaxSetFileName characters and made a file name by
// filename::FromTyped; the number of cards cut to kMaxSetText characters and
// read by ParseNumber; the full name cut to kMaxSetText; the number of sets
// cut to this many characters.
constexpr std::size_t kMaxSetsAnswer = 3;

// Whether the form takes this name (FromTyped's result) or asks again.
bool IsUsableSetName(const std::string& name);
// Whether the form takes this number of cards or asks again.
bool IsUsableNumberOfCards(int32_t n);
// Whether the form takes this answer for the number of sets or asks again.
bool IsUsableNumberOfSets(std::string_view typed);
// Whether another CARDOLOG holds the lock of the set file at path.
bool SetOpenElsewhere(const std::string& path);
// The new set SetFileName (a base name) with FullName and the answers: its
// set file with a count of 0 per card and its info file, each written whole
// under a temporary name and synchronised, then put in place as one pair
// (pair_replacement.h), any old set of that name locked until replaced. Its progress lines
// go to the console. Afterwards no set is open. With `exclusive`, a set of
// that name that exists by the time the files are put in place (another
// program created it meanwhile) stays as it is, and the result is false.
bool WriteSetFiles(int16_t cards, const std::string& typedCards, const std::string& setsText,
                   bool exclusive = false);

// True after CreateSet when the user did not answer Y.
extern bool CreationCancelled;

void CreateSet();
