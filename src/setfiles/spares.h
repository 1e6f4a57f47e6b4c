// SPDX-License-Identifier: MIT
// The spares of the open set: the copies to trade. A card's spares are the
// copies Add Cards discarded (every set held it already) plus, for a count
// above the number of sets (Edit Card and Range Change can make one), the
// copies beyond the sets. The discards live in a third file beside the set
// and info files, BASE.SPR: the set file's layout (one signed 16-bit count
// per card number, low byte first, record 0 first), as many records as the
// set file. It is made at the first discard, written through at once and
// synchronised before the program waits, as the set file is, and guarded by
// the set's lock: only the program holding that lock writes it. A set without
// one has no discards; a shorter one holds none beyond its end. It stays open
// from its first use until the set is closed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/dosfile.h"
#include "system/spare_list.h"

// The spares file of a set file: BASE.SPR in its own spelling when one
// exists (as FindCompanion finds it), else BASE.SPR as it would be made.
std::string SparesFileFor(const std::string& setFilePath);

// The spares of a card with count copies filed and discards discarded.
int32_t SparesFor(int16_t count, int16_t discards);

// Card n's discards in the open set's spares file: 0 without one, beyond its
// end, or for a record below 0 (which no program of ours writes).
int16_t DiscardsOf(int32_t card);
// The discards of cards 0 .. counts.size() - 1, in one read.
void ReadDiscards(std::vector<int16_t>& discards);
// One more discard of card n, written through; the spares file is made, as
// long as the set file, at the first. A record at 32767 stays there.
void AddDiscard(int32_t card);
// One discard fewer; card n has one.
void TakeDiscard(int32_t card);

// Every card 1 .. TotalCards of the open set with a spare, ascending.
std::vector<CardCopies> OpenSetSpares();

// For a new size of the open set: when it has a spares file, one for `cards`
// cards (those above lose their discards, new ones have none) is written
// whole under a temporary name, synchronised and put in its place. Called
// before the set file of the new size takes its own place.
void ResizeSpares(int16_t cards);
// For a set made anew over setFilePath: its old spares file, if any, is
// removed and the removal made durable. Called before the new set file is
// put in place, so that the new set never meets the old spares.
void RemoveSparesOf(const std::string& setFilePath);

// The spares file no longer open (synchronised first, if written).
void CloseSparesFile();
void ResetSpares();
