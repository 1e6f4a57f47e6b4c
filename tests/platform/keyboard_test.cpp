// The two readers of the keyboard buffer and the waiting-key test.
#include <gtest/gtest.h>

#include "machine.h"
#include "platform/keyboard.h"

namespace {

using keyboard::Extended;
using keyboard::Plain;

// A key without a character takes two reads, a 0 and then its scan code, here 72. The plain key
// typed behind it shows that the reads stay in step.
TEST(Keyboard, ReadKeyGivesZeroThenTheScanCode) {
  StartMachine();
  TypeExtended(72);
  TypeKey(Plain('a'));
  EXPECT_EQ(keyboard::ReadKey(), 0);
  EXPECT_TRUE(keyboard::KeyPressed()) << "the scan code waits";
  EXPECT_EQ(keyboard::ReadKey(), 72);
  EXPECT_EQ(keyboard::ReadKey(), 'a');
}

// The lead byte here is 27 where ReadKey gives 0. A plain Esc is also 27, so the value alone does
// not tell a caller whether a scan code follows.
TEST(Keyboard, ReadDeviceCharGivesEscThenTheScanCode) {
  StartMachine();
  TypeExtended(59);
  TypeKey(Plain(27));
  EXPECT_EQ(keyboard::ReadDeviceChar(), 27);
  EXPECT_TRUE(keyboard::KeyPressed());
  EXPECT_EQ(keyboard::ReadDeviceChar(), 59);
  EXPECT_EQ(keyboard::ReadDeviceChar(), 27) << "a plain Esc";
}

TEST(Keyboard, KeyPressedSeesTypedAheadKeysAndDoesNotBlock) {
  StartMachine();
  EXPECT_FALSE(keyboard::KeyPressed());
  headless::Type({Plain('1'), Plain('2')});  // one burst, typed ahead
  EXPECT_EQ(keyboard::ReadKey(), '1');
  EXPECT_TRUE(keyboard::KeyPressed());
  EXPECT_EQ(keyboard::ReadKey(), '2');
  EXPECT_FALSE(keyboard::KeyPressed());
}

TEST(Keyboard, ReadingWithNoKeyLeftWaits) {
  StartMachine();
  // The headless machine throws once its typed keys are used up, so the exception shows that
  // ReadKey tried to wait.
  EXPECT_THROW(keyboard::ReadKey(), headless::KeysExhausted);
}

}  // namespace
