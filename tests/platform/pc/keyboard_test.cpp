// SPDX-License-Identifier: MIT
// The two readers of the keyboard buffer and the waiting-key test.
#include <gtest/gtest.h>

#include <vector>

#include "machine.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"

namespace {

using keyboard::Extended;
using keyboard::Plain;

TEST(Keyboard, ReadKeyGivesZeroThenTheScanCode) {
  StartMachine();
  TypeExtended(keys::scan::Up);
  TypeKey(Plain('a'));
  EXPECT_EQ(keyboard::ReadKey(), 0);
  EXPECT_TRUE(keyboard::KeyPressed()) << "the scan code waits";
  EXPECT_EQ(keyboard::ReadKey(), keys::scan::Up);
  EXPECT_EQ(keyboard::ReadKey(), 'a');
}

TEST(Keyboard, ReadDeviceCharGivesEscThenTheScanCode) {
  StartMachine();
  TypeExtended(keys::scan::F1);
  TypeKey(Plain(27));
  EXPECT_EQ(keyboard::ReadDeviceChar(), 27);
  EXPECT_TRUE(keyboard::KeyPressed());
  EXPECT_EQ(keyboard::ReadDeviceChar(), keys::scan::F1);
  EXPECT_EQ(keyboard::ReadDeviceChar(), 27) << "a plain Esc";
}

TEST(Keyboard, KeyPressedSeesTypedAheadKeysAndDoesNotBlock) {
  StartMachine();
  EXPECT_FALSE(keyboard::KeyPressed());
  screenless::Type({Plain('1'), Plain('2')});  // one burst, typed ahead
  EXPECT_EQ(keyboard::ReadKey(), '1');
  EXPECT_TRUE(keyboard::KeyPressed());
  EXPECT_EQ(keyboard::ReadKey(), '2');
  EXPECT_FALSE(keyboard::KeyPressed());
}

TEST(Keyboard, ReadingWithNoKeyLeftWaits) {
  StartMachine();
  EXPECT_THROW(keyboard::ReadKey(), screenless::KeysExhausted);
}

// The hook runs once before each wait that finds no key in the buffer; on
// the screenless machine nothing is ever waiting on a terminal, so it is
// told that nothing was typed ahead. A reset takes it away.
std::vector<bool> hookCalls;
TEST(Keyboard, TheBeforeWaitingHookRunsBeforeEachWaitThatFindsNoKey) {
  StartMachine();
  hookCalls.clear();
  keyboard::DoBeforeWaiting([](bool typedAhead) { hookCalls.push_back(typedAhead); });
  screenless::Type({Plain('1'), Plain('2')});
  EXPECT_EQ(keyboard::ReadKey(), '1');
  EXPECT_EQ(keyboard::ReadKey(), '2');
  EXPECT_EQ(hookCalls, std::vector<bool>{false}) << "once, before the burst came; the second key was there";
  screenless::Type({Plain('3')});
  EXPECT_EQ(keyboard::ReadKey(), '3');
  EXPECT_EQ(hookCalls, (std::vector<bool>{false, false}));
  EXPECT_THROW(keyboard::ReadKey(), screenless::KeysExhausted);
  EXPECT_EQ(hookCalls.size(), 3u);
  keyboard::Reset();
  screenless::Type({Plain('4')});
  EXPECT_EQ(keyboard::ReadKey(), '4');
  EXPECT_EQ(hookCalls.size(), 3u) << "the reset took it away";
}

}  // namespace
