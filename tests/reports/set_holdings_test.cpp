// SPDX-License-Identifier: MIT
// The want list and the held counts against the printed reports themselves:
// the numbers on each page of the missing and inventory reports.
#include "reports/set_holdings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "open_test_set.h"
#include "platform/printer/printer.h"
#include "reports/report_page.h"

namespace {

// The card numbers on each page of a printed report, page by page.
std::vector<std::vector<int32_t>> PageCards(const std::string& printed) {
  std::vector<std::vector<int32_t>> pages;
  std::size_t at = 0;
  for (std::size_t end; (end = printed.find('\f', at)) != std::string::npos; at = end + 1) {
    const std::string page = printed.substr(at, end - at);
    // The grid follows the header's "Report for set #k of n" line and its blank line.
    const std::size_t grid = page.find("\r\n\r\n", page.find("Report for set #"));
    std::istringstream numbers(page.substr(grid));
    std::vector<int32_t> cards;
    for (int32_t card; numbers >> card;) cards.push_back(card);
    pages.push_back(cards);
  }
  return pages;
}

std::vector<std::vector<int32_t>> Printed(ReportKind kind) {
  std::filesystem::remove("out.prn");
  printer::Open("out.prn");
  PrintReportPages(kind);
  printer::Close();
  return PageCards(ReadBytes("out.prn"));
}

std::vector<int32_t> Cards(const std::vector<CardRange>& ranges) {
  std::vector<int32_t> cards;
  for (const CardRange& range : ranges)
    for (int32_t card = range.first; card <= range.last; ++card) cards.push_back(card);
  return cards;
}

struct Shape {
  const char* name;
  int cards;
  std::string sets;
  std::vector<int16_t> records;  // from record 0; the rest 0
};

std::vector<int16_t> Alternating(int cards) {
  std::vector<int16_t> records(static_cast<std::size_t>(cards) + 1, 0);
  for (int card = 1; card <= cards; card += 2) records[static_cast<std::size_t>(card)] = 3;
  return records;
}

class SetHoldingsTest : public ::testing::TestWithParam<Shape> {
 protected:
  TempDir dir_;
};

TEST_P(SetHoldingsTest, MissingRangesAreTheMissingReportsCards) {
  OpenTestSet(GetParam().cards, GetParam().sets, GetParam().records);
  const std::vector<std::vector<int32_t>> pages = Printed(ReportKind::Missing);
  const std::vector<std::vector<CardRange>> every = MissingRanges(1, OpenSet.SetsToComplete);
  ASSERT_EQ(every.size(), pages.size());
  for (std::size_t set = 0; set < pages.size(); ++set) {
    SCOPED_TRACE("set #" + std::to_string(set + 1));
    EXPECT_EQ(Cards(every[set]), pages[set]);
    // One set alone gives the same as the pass over all of them.
    const int32_t k = static_cast<int32_t>(set) + 1;
    EXPECT_EQ(MissingRanges(k, k), std::vector<std::vector<CardRange>>{every[set]});
  }
}

TEST_P(SetHoldingsTest, HeldCountsAreTheInventorysCards) {
  OpenTestSet(GetParam().cards, GetParam().sets, GetParam().records);
  const std::vector<std::vector<int32_t>> pages = Printed(ReportKind::Inventory);
  const std::vector<int32_t> held = HeldPerSet();
  ASSERT_EQ(held.size(), pages.size());
  for (std::size_t set = 0; set < pages.size(); ++set) EXPECT_EQ(held[set], static_cast<int32_t>(pages[set].size()));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SetHoldingsTest,
    ::testing::Values(Shape{"NoneHeld", 12, "3", {}}, Shape{"AllHeld", 12, "2", std::vector<int16_t>(13, 2)},
                      Shape{"Alternating", 13, "3", Alternating(13)},
                      Shape{"RunsAtBothEnds", 10, "2", {0, 2, 2, 1, 0, 0, 0, 1, 2, 5, 9}},
                      Shape{"CountsOutsideTheSets", 6, "2", {0, -1, 7, 0, 1, -32768, 32767}},
                      Shape{"OneCard", 1, "1", {0, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SetHoldings, ASetOfNoSetsHasNoPages) {
  TempDir dir;
  OpenTestSet(5, "0", {});
  EXPECT_TRUE(HeldPerSet().empty());
  EXPECT_TRUE(MissingRanges(1, OpenSet.SetsToComplete).empty());
}

}  // namespace
