// SPDX-License-Identifier: MIT
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Every on/off setting takes the same words; only they turn it off.
TEST(Settings, OffWordsInAnyCaseTurnASettingOff) {
  const struct {
    const char* value;  // nullptr: unset
    bool on;
  } cases[] = {{nullptr, true}, {"off", false}, {"OFF", false}, {"0", false},  {"no", false},  {"No", false},
               {"false", false}, {"False", false}, {"", true},  {"on", true},   {"1", true},   {"yes", true},
               {"offf", true},   {" off", true}};
  for (const auto& c : cases) {
    if (c.value == nullptr) {
      unsetenv("CARDOLOG_TEST_SETTING");
    } else {
      setenv("CARDOLOG_TEST_SETTING", c.value, 1);
    }
    EXPECT_EQ(settings::On("CARDOLOG_TEST_SETTING"), c.on) << (c.value ? c.value : "(unset)");
  }
  unsetenv("CARDOLOG_TEST_SETTING");
}

}  // namespace
