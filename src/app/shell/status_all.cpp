// SPDX-License-Identifier: MIT
// The lines are written at the end, once their columns' widths are known.
#include "app/shell/status_all.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/json_text.h"
#include "app/shell/contract.h"
#include "app/shell/every_set.h"
#include "app/shell/set_head.h"
#include "platform/printable.h"
#include "reports/set_holdings.h"
#include "setfiles/open_set.h"
#include "setfiles/spares.h"

namespace shell {
namespace {

// Gathers one record per set while that set is open, then puts them in the order of the readings,
// with a record for each set that failed. Only then is the whole list turned into a table or a
// JSON array and written at once. The records hold copies because the figures come from the global
// OpenSet, which changes from set to set.
struct SetLine {
  std::string file;  // the name on disk
  std::optional<std::string> failure;  // why it could not be read
  std::string name;  // UTF-8, escaped
  int32_t cards = 0;
  int32_t sets = 0;
  std::vector<int32_t> held;
  std::string json;
};

// Columns of the terminal a UTF-8 text takes: one per character.
std::size_t Width(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: a two-byte "é" (C3 A9) counts
  // as one.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string PaddedRight(const std::string& text, std::size_t width) {
  // The sizes are unsigned, so the comparison keeps a text wider than its column from wrapping to
  // a huge count.
  return text + std::string(width > Width(text) ? width - Width(text) : 0, ' ');
}

std::string PaddedLeft(const std::string& text, std::size_t width) {
  return std::string(width > Width(text) ? width - Width(text) : 0, ' ') + text;
}

std::string Table(const std::vector<SetLine>& lines) {
  // The starting widths are the lengths of the headings.
  std::size_t fileWidth = 4, nameWidth = 4, cardsWidth = 5, setsWidth = 4;
  for (const SetLine& line : lines) {
    fileWidth = std::max(fileWidth, Width(printable::Escaped(line.file)));
    if (line.failure) continue;
    nameWidth = std::max(nameWidth, Width(line.name));
    cardsWidth = std::max(cardsWidth, std::to_string(line.cards).size());
    setsWidth = std::max(setsWidth, std::to_string(line.sets).size());
  }
  const auto row = [&](const std::string& file, const std::string& name, const std::string& cards,
                       const std::string& sets, const std::string& rest) {
    std::string text = PaddedRight(file, fileWidth) + "  " + PaddedRight(name, nameWidth) + "  " +
                       PaddedLeft(cards, cardsWidth) + "  " + PaddedLeft(sets, setsWidth) + "  " + rest;
    // A set without percentages would otherwise end in blanks.
    return text.substr(0, text.find_last_not_of(' ') + 1) + "\n";
  };
  std::string out = row("file", "name", "cards", "sets", "complete");
  for (const SetLine& line : lines) {
    const std::string file = printable::Escaped(line.file);
    if (line.failure) {
      // The reason starts in the name column but is not measured for it, so a long one does not
      // widen the table.
      out += PaddedRight(file, fileWidth) + "  cannot be read: " + printable::Escaped(*line.failure) + "\n";
      continue;
    }
    std::string percents;
    for (const int32_t held : line.held) {
      if (!percents.empty()) percents += "  ";
      percents += PaddedLeft(Percent(held, line.cards), 6);
    }
    out += row(file, line.name, std::to_string(line.cards), std::to_string(line.sets), percents);
  }
  return out;
}

std::string JsonArray(const std::vector<SetLine>& lines) {
  std::string out = "[";
  for (const SetLine& line : lines) {
    // Only the opening bracket is there before the first object, so that one gets no comma.
    out += out.size() > 1 ? ",\n " : "\n ";
    out += line.failure ? "{\"file\": " + json::NameString(line.file) + ", \"error\": " +
                              json::NameString(*line.failure) + "}"
                        : line.json;
  }
  return out + (lines.empty() ? "]\n" : "\n]\n");
}

}  // namespace

// The head and the spares come from the open set, so call this while the set that held was counted
// for is still open.
std::string StatusObject(const std::vector<int32_t>& held) {
  std::string out = JsonSetHead() + ", \"held\": [";
  for (std::size_t i = 0; i < held.size(); ++i) out += (i > 0 ? ", " : "") + std::to_string(held[i]);
  return out + "], \"spares\": " + std::to_string(SpareCopies(OpenSetSpares())) + "}";
}

int StatusOfDirectory(bool json) {
  std::vector<SetLine> lines;
  const std::vector<SetReading> readings = ReadEverySetCommitsHeldOff([&] {
    SetLine line;
    line.held = HeldPerSet();
    line.name = Utf8Text(OpenSet.FullName);
    line.cards = CardsOfSet();
    line.sets = SetsOfSet();
    // Built here because StatusObject needs this set open.
    if (json) line.json = StatusObject(line.held);
    lines.push_back(std::move(line));
  });
  // The lines of the sets that were read, in order, and one for each that was not.
  std::vector<SetLine> all;
  all.reserve(readings.size());
  std::size_t next = 0;
  for (const SetReading& reading : readings) {
    // Only a set that was read has an entry in lines, so next moves on for those alone. If the
    // second of three sets failed, lines holds two entries: the first reading takes lines[0], the
    // second an empty record, the third lines[1].
    SetLine line = reading.failure ? SetLine{} : std::move(lines[next++]);
    line.file = reading.file;
    line.failure = reading.failure;
    all.push_back(std::move(line));
  }
  Out(json ? JsonArray(all) : Table(all));
  return EverySetStatus(readings);
}

}  // namespace shell
