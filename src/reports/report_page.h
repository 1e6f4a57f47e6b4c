// SPDX-License-Identifier: MIT
// One printed report page per set: eight header lines, then the card grid of
// the cards the page lists, five entries to a line, closed by CR LF and a
// form feed. Nothing else is ever sent to the printer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum class ReportKind { Inventory, Missing };

// Whether the page of set #k lists a card with this count: the inventory the
// cards set #k holds (count at least k), the missing report the others.
// Inline: the status and the want lists ask it for every card and set.
inline bool ListsCard(ReportKind kind, int16_t count, int32_t set) {
  return kind == ReportKind::Inventory ? count >= set : count < set;
}

// One grid entry: the number, then spaces to kGridEntryWidth characters
// (a card number has at most 11). PutGridEntry writes it at out, which has
// room for that many, and returns its end: the pages are built with it,
// and GridEntry is the same entry as a string.
constexpr std::size_t kGridEntryWidth = 17;
char* PutGridEntry(char* out, int32_t card);
std::string GridEntry(int32_t card);

void PrintReportPage(ReportKind kind, int32_t set);
// The pages of sets 1 to SetsToComplete, each with its console progress
// line, as one printer job.
void PrintReportPages(ReportKind kind);
