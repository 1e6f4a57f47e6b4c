// SPDX-License-Identifier: MIT
#include "selector/select_file.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/pc/keys.h"
#include "machine.h"
#include "platform/pc/console.h"
#include "platform/pc/heap.h"
#include "platform/program.h"
#include "temp_dir.h"

namespace {

using keyboard::Extended;
using keyboard::Plain;
using keys::scan::Down;
using keys::scan::F1;
using keys::scan::F2;
using keys::scan::Left;
using keys::scan::Right;
using keys::scan::Up;

// Names F01.SET, F02.SET, ... that sort in their numbered order.
void MakeSets(int count) {
  for (int i = 1; i <= count; ++i) {
    char name[16];
    // The two-digit padding is what keeps the order: without it F10.SET would sort before F2.SET.
    // It holds for counts up to 99, and the tests go no higher than 61.
    std::snprintf(name, sizeof name, "F%02d.SET", i);
    WriteBytes(name, "");
  }
}

// Must build names with the same format as MakeSets, since tests compare it with what the selector
// returns. Items count from 1.
std::string Name(int item) {
  char name[16];
  std::snprintf(name, sizeof name, "F%02d.SET", item);
  return name;
}

struct Result {
  std::string templ;
  uint8_t status;
};

// Queues the keys before the call, because the selector reads them while it runs. SelectFile
// overwrites its template with the result, so templ is taken by value and handed back. If the keys
// run out first, KeysExhausted escapes and the test fails.
Result Select(const std::vector<keyboard::PcKey>& keys, std::string templ = "*.set") {
  screenless::TypeEach(keys);
  uint8_t status = 99;
  SelectFile(templ, 47, status);
  return {templ, status};
}

// Stops the selector where it waits for the next key, its screen showing.
void SelectAndLook(const std::vector<keyboard::PcKey>& keys) {
  screenless::TypeEach(keys);
  std::string templ = "*.set";
  uint8_t status = 0;
  try {
    SelectFile(templ, 47, status);
    // FAIL() returns from this helper only, which therefore has to be void; the calling test goes
    // on to its own checks.
    FAIL() << "the selector returned";
  } catch (const screenless::KeysExhausted&) {
  }
}

class SelectFileTest : public ::testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(SelectFileTest, ArrowKeysMoveThePointerAlongAndAcrossColumnsAndWrapAround) {
  struct Case {
    int names;
    std::vector<keyboard::PcKey> moves;
    // The pointer's expected item, counted from 1 down the first column, then down the next.
    int item;
  };
  // A column holds 15 names, so Right adds 15 and Left subtracts 15, wrapping at the edges. With
  // 50 names the last column holds 46 to 50: from item 3, Left gives 3 + 45 = 48, but from item 7
  // there is no 52, so the pointer lands on 7 + 30 = 37. With 20 names, six Ups from item 1 reach
  // 15, and Right stays there because 30 does not exist. Sixty names exactly fill the page, so no
  // prompt uses up the Up key.
  const Case cases[] = {
      {50, {}, 1},
      {50, {Extended(Down), Extended(Down), Extended(Down), Extended(Down), Extended(Down), Extended(Down),
            Extended(Left)}, 37},
      {50, {Extended(Down), Extended(Down), Extended(Left)}, 48},
      {50, {Extended(Down), Extended(Down), Extended(Left), Extended(Right)}, 3},
      {50, {Extended(Down), Extended(Down), Extended(Down), Extended(Down), Extended(Right), Extended(Right),
            Extended(Right)}, 50},
      {50, {Extended(Up)}, 50},
      {50, {Extended(Up), Extended(Down)}, 1},
      {50, {Extended(Right), Extended(Right), Extended(Right)}, 46},
      {20, {Extended(Up), Extended(Up), Extended(Up), Extended(Up), Extended(Up), Extended(Up), Extended(Right)}, 15},
      {20, {Extended(Right)}, 16},
      {20, {Extended(Left)}, 16},
      {60, {Extended(Up)}, 60},
      {1, {Extended(Up), Extended(Down), Extended(Left), Extended(Right)}, 1},
  };
  for (const Case& c : cases) {
    // Names left from a larger case would lengthen the list and change where the pointer wraps.
    dir_.Empty();
    StartMachine();
    MakeSets(c.names);
    std::vector<keyboard::PcKey> keys = c.moves;
    // Enter takes the name under the pointer, so the returned name reveals where the moves ended.
    keys.push_back(Plain(13));
    const Result r = Select(keys);
    EXPECT_EQ(r.status, kNameTaken);
    EXPECT_EQ(r.templ, Name(c.item)) << c.names << " names, " << c.moves.size() << " moves";
  }
}

TEST_F(SelectFileTest, PageOfFiftyNamesInFourColumns) {
  StartMachine();
  MakeSets(50);
  SelectAndLook({Extended(Down)});
  // Names in list-window columns 2, 20, 38, 56: screen columns 5, 23, 41, 59, rows 6..20.
  EXPECT_EQ(RowBytes(6, 5, 11), "F01.SET");
  EXPECT_EQ(RowBytes(20, 5, 11), "F15.SET");
  EXPECT_EQ(RowBytes(6, 23, 29), "F16.SET");
  // Item 50 is the fifth name of the fourth column: 50 - 45 = 5, hence row 6 + 4 = 10. Row 11
  // below it must stay blank.
  EXPECT_EQ(RowBytes(10, 59, 65), "F50.SET");
  EXPECT_EQ(RowBytes(11, 59, 65), "       ");
  // The pointer on item 2, the cell left of the name; item 1's cell erased.
  EXPECT_EQ(CharAt(7, 4), 0x10);
  // Attribute 0x70 is black on light grey, reverse video; the erased cell goes back to 0x0F,
  // bright white on black.
  EXPECT_EQ(AttrAt(7, 4), 0x70);
  EXPECT_EQ(CharAt(6, 4), ' ');
  EXPECT_EQ(AttrAt(6, 4), 0x0F);
  EXPECT_EQ(console::CursorScreenColumn(), 4);
  EXPECT_EQ(console::CursorScreenRow(), 7);
  EXPECT_EQ(RowBytes(21, 4, 76), std::string(73, '\xC4'));
  EXPECT_EQ(RowBytes(22, 4, 76), "  Move the selector with cursor arrows, then select the file with <CR>   ");
  EXPECT_EQ(RowBytes(23, 4, 70), "       <F1> to restart display  ---  <F2> to exit with no selection");
}

TEST_F(SelectFileTest, SixtyOneNamesMakeTwoPages) {
  StartMachine();
  MakeSets(61);
  SelectAndLook({});
  // Four columns of 15 make 60, so F60.SET fills the last cell and the 61st name forces a second
  // page. With no key typed, the selector stops at the page prompt.
  EXPECT_EQ(RowBytes(20, 59, 65), "F60.SET");
  EXPECT_EQ(RowBytes(22, 4, 75), "Press any key to see more files or press <CR> to select from this screen");
  EXPECT_EQ(RowBytes(23, 4, 70), "       <F1> to restart display  ---  <F2> to exit with no selection");

  struct Case {
    std::vector<keyboard::PcKey> keys;
    std::string taken;
  };
  // The pointer wraps within the page shown: Up from item 1 gives 60 on the full page, and 61 on
  // the next page, where it is the only name. After F1 the first page prompts again, so one Enter
  // answers the prompt and a second takes the name.
  const Case cases[] = {
      {{Plain('a'), Plain(13)}, Name(61)},                          // the next page holds one name
      {{Plain(27), Extended(Up), Plain(13)}, Name(61)},             // Esc at a prompt shows the next page
      {{Plain(13), Extended(Down), Extended(Down), Plain(13)}, Name(3)},  // Enter keeps the full page
      {{Plain(13), Extended(Up), Plain(13)}, Name(60)},
      {{Plain('a'), Extended(F1), Plain(13), Extended(Down), Plain(13)}, Name(2)},  // F1 starts again
      {{Extended(F1), Plain(13), Plain(13)}, Name(1)},              // F1 at the prompt, too
  };
  for (const Case& c : cases) {
    // Restarting the machine leaves the directory alone, so the 61 files made above serve all the
    // cases.
    StartMachine();
    const Result r = Select(c.keys);
    EXPECT_EQ(r.status, kNameTaken);
    EXPECT_EQ(r.templ, c.taken);
  }
}

TEST_F(SelectFileTest, EnterAtThePromptLeavesThePageAndRewritesThePromptRows) {
  StartMachine();
  MakeSets(61);
  SelectAndLook({Plain(13)});
  EXPECT_EQ(RowBytes(20, 59, 65), "F60.SET");
  EXPECT_EQ(RowBytes(22, 4, 76), "  Move the selector with cursor arrows, then select the file with <CR>   ");
  EXPECT_EQ(CharAt(6, 4), 0x10);
}

TEST_F(SelectFileTest, LeavingWithF2) {
  for (const auto& keys : std::vector<std::vector<keyboard::PcKey>>{
           {Extended(F2)}, {Extended(Down), Extended(F2)}}) {
    StartMachine();
    MakeSets(3);
    const Result r = Select(keys);
    EXPECT_EQ(r.status, kLeftWithF2);
    // Leaving clears the template, so a caller is not left with "*.set" as if it were a chosen
    // name.
    EXPECT_EQ(r.templ, "");
  }
  StartMachine();
  MakeSets(61);
  const Result atPrompt = Select({Extended(F2)});
  EXPECT_EQ(atPrompt.status, kLeftWithF2);
  EXPECT_EQ(atPrompt.templ, "");
}

TEST_F(SelectFileTest, EscAloneTakesTheNameLikeEnter) {
  StartMachine();
  MakeSets(5);
  // Five names fit on one page, so there is no prompt and Esc acts on the pointer; at a page
  // prompt it would show the next page instead.
  const Result r = Select({Extended(Down), Plain(27)});
  EXPECT_EQ(r.status, kNameTaken);
  EXPECT_EQ(r.templ, Name(2));
}

TEST_F(SelectFileTest, OtherKeysLeaveThePointer) {
  StartMachine();
  MakeSets(5);
  // Only the Down may count: if one of the three keys before it moved the pointer or took a name,
  // the result would not be item 2.
  const Result r = Select({Plain('x'), Extended(71), Plain('2'), Extended(Down), Plain(13)});
  EXPECT_EQ(r.templ, Name(2));
}

TEST_F(SelectFileTest, NamesThatAreNoDosNamesAreTakenWhole) {
  const std::string names[] = {"a twenty char name.set", "my cards.set", "bell\x07here.set", "nl\nname.set"};
  for (const std::string& name : names) {
    // The name under test has to be the only match, because the single Enter takes the first item.
    dir_.Empty();
    StartMachine();
    WriteBytes(name, "");
    const Result r = Select({Plain(13)});
    EXPECT_EQ(r.status, kNameTaken);
    EXPECT_EQ(r.templ, name);
  }
}

TEST_F(SelectFileTest, LongNamesAreShownCutAndControlBytesAsGlyphs) {
  StartMachine();
  WriteBytes("a twenty char name.set", "");
  WriteBytes("bell\x07here.set", "");
  SelectAndLook({});
  // Seventeen characters are shown, and the 18th cell, screen column 22, stays blank: it is the
  // pointer cell of the next list column.
  EXPECT_EQ(RowBytes(6, 5, 22), "a twenty char nam ");
  EXPECT_EQ(RowBytes(7, 5, 17), "bell\x07here.set");
  // Byte 7 has to be drawn as a glyph; written as a control character it would sound the bell.
  EXPECT_EQ(screenless::Bells(), 0);
}

// A UTF-8 name shows in its own glyphs, cut after 17 characters; a name that
// is no UTF-8, or has a character without a glyph, shows byte for byte. The
// name taken is the one on disk.
TEST_F(SelectFileTest, Utf8NamesShowInTheirGlyphsCutByCharacters) {
  StartMachine();
  // The literal is split before "ber" because a hex escape runs on through any hex digits, and b
  // and e are hex digits.
  const std::string longName = "\xC3\x84rger \xC3\xBC" "ber \xC3\x96lpreise.SET";  // Ärger über Ölpreise.SET
  WriteBytes("\x82t\x82.SET", "");                  // code page 437 bytes, from an older version
  WriteBytes(longName, "");
  WriteBytes("\xC3\x9Cmlaut.SET", "");              // Ümlaut.SET
  WriteBytes("\xE6\x97\xA5\xE6\x9C\xAC.SET", "");   // no code page 437 glyphs
  SelectAndLook({});
  EXPECT_EQ(RowBytes(6, 5, 12), "\x82t\x82.SET ");
  // Cutting after 17 bytes instead of 17 characters would stop at "lp", since the three accented
  // letters take two bytes apiece on disk. The rows follow the byte order of the names: 0x82, 0xC3
  // 0x84, 0xC3 0x9C, 0xE6.
  EXPECT_EQ(RowBytes(7, 5, 22), "\x8Erger \x81" "ber \x99lprei ");
  EXPECT_EQ(RowBytes(8, 5, 15), "\x9Amlaut.SET ");
  EXPECT_EQ(RowBytes(9, 5, 15), "\xE6\x97\xA5\xE6\x9C\xAC.SET ");

  StartMachine();
  EXPECT_EQ(Select({Extended(Down), Plain(13)}).templ, longName);
  StartMachine();
  EXPECT_EQ(Select({Plain(13)}).templ, "\x82t\x82.SET");
}

TEST_F(SelectFileTest, TheScreenComesBackAndTheConsoleWindowIsTheWholeScreen) {
  StartMachine();
  MakeSets(7);
  console::SetWindow(10, 5, 40, 12);
  console::SetTextColour(15);
  console::SetBackground(1);
  // 540 characters overfill the window of 31 columns by 8 rows, so it scrolls and ends up full of
  // text to restore.
  for (int i = 0; i < 20; ++i) console::Write("screen before the selector ");
  std::vector<uint8_t> before(2000);
  // Turns a cell index into a row and column counted from 1: i = 81 gives row 2, column 2.
  for (int i = 0; i < 2000; ++i) before[i] = CharAt(i / 80 + 1, i % 80 + 1);
  const std::size_t heapBefore = heap::FreeSpace();
  Select({Extended(Down), Plain(13)});
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(CharAt(i / 80 + 1, i % 80 + 1), before[i]) << i;
  // The screen copy lives on the heap while the selector runs, and must be given back by the time
  // it returns.
  EXPECT_EQ(heap::FreeSpace(), heapBefore);
  const console::Rect w = console::Window();
  // The caller's smaller window is not restored, so code that writes after a selection has to set
  // its own.
  EXPECT_EQ(w.x1, 1);
  EXPECT_EQ(w.y1, 1);
  EXPECT_EQ(w.x2, 80);
  EXPECT_EQ(w.y2, 25);
}

TEST_F(SelectFileTest, NothingMatched) {
  StartMachine();
  WriteBytes("cards.txt", "");
  // No keys are queued: a selector that waited for one here would throw KeysExhausted instead of
  // returning a status.
  Result r = Select({});
  EXPECT_EQ(r.status, kNothingMatched);
  EXPECT_EQ(r.templ, "");
  r = Select({}, "nowhere/*.set");
  EXPECT_EQ(r.status, kNoSuchDirectory);
  EXPECT_EQ(r.templ, "");
  // Both failures are reported before anything is put on the screen.
  EXPECT_EQ(screenless::Presents(), 0);
}

TEST_F(SelectFileTest, ADirectoryPrefixComesBackWithTheName) {
  StartMachine();
  std::filesystem::create_directory("sets");
  WriteBytes("sets/Cards.SET", "");
  const Result r = Select({Plain(13)}, "sets/*.set");
  EXPECT_EQ(r.status, kNameTaken);
  EXPECT_EQ(r.templ, "sets/Cards.SET");
}

TEST_F(SelectFileTest, NoHeapForTheScreenCopyIsRunTimeError203) {
  // The budget is too small for the screen copy, so the request fails with 203, the Pascal
  // run-time code for heap overflow. The queued Enter lets a selector that did open return and
  // reach FAIL().
  StartMachine({.heapBudget = 4000});
  MakeSets(2);
  try {
    Select({Plain(13)});
    FAIL() << "expected run-time error 203";
  } catch (const program::ProgramEnd& end) {
    EXPECT_EQ(end.code, 203);
  }
}

}  // namespace
