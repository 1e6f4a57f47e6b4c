// SPDX-License-Identifier: MIT
// One printed report page per set: eight header lines, then the card grid of
// the cards the page lists, five entries to a line, closed by CR LF and a
// form feed. Nothing else is ever sent to the printer.
#pragma once
#include <cstdint>
#include <string>

enum class ReportKind { Inventory, Missing };

// Whether the page of set #k lists a card with this count: the inventory the
// cards set #k holds (count at least k), the missing report the others.
// Inline: the status and the want lists ask it for every card and set.
inline bool ListsCard(ReportKind kind, int16_t count, int32_t set) {
  return kind == ReportKind::Inventory ? count >= set : count < set;
}

// One grid entry: the number, then spaces to 17 characters (at least one
// space after numbers of more than 16 digits, which a set cannot have).
std::string GridEntry(int32_t card);

void PrintReportPage(ReportKind kind, int32_t set);
// The pages of sets 1 to SetsToComplete, each with its console progress
// line, as one printer job.
void PrintReportPages(ReportKind kind);
