// SPDX-License-Identifier: MIT
#include "golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

// Compares a text byte for byte with the golden file of that name, or writes that file and
// compares nothing when CARDOLOG_UPDATE_GOLDEN is set, even to an empty value.
void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(CARDOLOG_GOLDEN_DIR) + "/" + name + ".golden";
  if (std::getenv("CARDOLOG_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing golden file " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), actual) << "screen differs from " << path;
}
