// SPDX-License-Identifier: MIT
// What the services put together: the machine's start state, and the rule
// that what was written reaches the disk before the program waits for a key.
#include "platform/services/services.h"

#include <gtest/gtest.h>

#include "machine.h"
#include "platform/files/record_files.h"
#include "platform/pc/display.h"
#include "platform/pc/keyboard.h"
#include "scratch_dir.h"

namespace {

using keyboard::Plain;

// A record written before the program waits for a key is on the disk when
// the wait begins; keys typed ahead are read without a wait, and so without
// a sync, however many records are written between them.
TEST(Services, AWaitForAKeySyncsWhatWasWrittenAndTypedAheadKeysDoNot) {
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

// The screen is shown before every wait, after the sync.
TEST(Services, AWaitForAKeyShowsTheScreen) {
  StartMachine();
  const int before = screenless::Presents();
  screenless::Type({Plain('1'), Plain('2')});
  EXPECT_EQ(keyboard::ReadKey(), '1');
  EXPECT_EQ(keyboard::ReadKey(), '2');
  EXPECT_EQ(screenless::Presents() - before, 1);
  EXPECT_THROW(keyboard::ReadKey(), screenless::KeysExhausted);
  EXPECT_EQ(screenless::Presents() - before, 2);
}

// A frame may show what was written: it goes out after the sync of every
// record written since the last, wherever it comes from, and a frame with
// nothing new written costs no sync.
TEST(Services, AFrameGoesOutAfterTheSyncOfWhatWasWritten) {
  StartMachine();
  ScratchDir dir;
  dosfile::RecordFile file;
  dosfile::Create(file, dir / "cards.set");
  dosfile::WriteRecord(file, 1);
  const long syncs = dosfile::RecordSyncs();
  const int presents = screenless::Presents();
  display::Present();
  EXPECT_EQ(screenless::Presents() - presents, 1);
  EXPECT_EQ(dosfile::RecordSyncs() - syncs, 1);
  EXPECT_FALSE(dosfile::WrittenSinceSync(file));
  display::Present();
  EXPECT_EQ(dosfile::RecordSyncs() - syncs, 1) << "nothing written since";
  dosfile::Close(file);
}

}  // namespace
