// SPDX-License-Identifier: MIT
// The two readers of the keyboard buffer and the waiting-key test.
#include <gtest/gtest.h>

#include "machine.h"
#include "platform/pc/keyboard.h"
#include "platform/files/record_files.h"
#include "scratch_dir.h"

namespace {

using keyboard::Extended;
using keyboard::Plain;

TEST(Keyboard, ReadKeyGivesZeroThenTheScanCode) {
  StartMachine();
  TypeExtended(72);
  TypeKey(Plain('a'));
  EXPECT_EQ(keyboard::ReadKey(), 0);
  EXPECT_TRUE(keyboard::KeyPressed()) << "the scan code waits";
  EXPECT_EQ(keyboard::ReadKey(), 72);
  EXPECT_EQ(keyboard::ReadKey(), 'a');
}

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

// A record written before the program waits for a key is on the disk when
// the wait begins; keys typed ahead are read without a wait, and so without
// a sync, however many records are written between them.
TEST(Keyboard, AWaitForAKeySyncsWhatWasWrittenAndTypedAheadKeysDoNot) {
  StartMachine();
  ScratchDir dir;
  dosfile::RecordFile file;
  dosfile::Create(file, dir / "cards.set");
  const long start = dosfile::RecordSyncs();
  screenless::Type({Plain('1'), Plain('2'), Plain('3')});
  EXPECT_EQ(keyboard::ReadKey(), '1');
  EXPECT_EQ(dosfile::RecordSyncs() - start, 1) << "the created file, before the wait";
  dosfile::WriteRecord(file, 1);
  EXPECT_EQ(keyboard::ReadKey(), '2');
  dosfile::WriteRecord(file, 2);
  EXPECT_EQ(keyboard::ReadKey(), '3');
  EXPECT_EQ(dosfile::RecordSyncs() - start, 1) << "typed ahead";
  EXPECT_TRUE(dosfile::WrittenSinceSync(file));
  EXPECT_THROW(keyboard::ReadKey(), screenless::KeysExhausted);
  EXPECT_EQ(dosfile::RecordSyncs() - start, 2) << "the drained input waits, after a sync";
  EXPECT_FALSE(dosfile::WrittenSinceSync(file));
  EXPECT_THROW(keyboard::ReadKey(), screenless::KeysExhausted);
  EXPECT_EQ(dosfile::RecordSyncs() - start, 2) << "nothing written since";
  dosfile::Close(file);
}

}  // namespace
