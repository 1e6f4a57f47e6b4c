// SPDX-License-Identifier: MIT
// The window stack: the growing animation's boxes, shadows, exact restoring
// of the screen, the console window a window sets, and the three refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine.h"
#include "platform/pc/console.h"
#include "platform/pc/display.h"
#include "platform/pc/heap.h"
#include "platform/program.h"
#include "screen_cells.h"
#include "ui/attr.h"
#include "ui/cells.h"
#include "ui/frame.h"
#include "ui/windows.h"
#include "ui/wintext.h"

// gtest finds this by argument-dependent lookup, so it stays outside the anonymous namespace.
void PrintTo(const Box& b, std::ostream* os) {
  *os << "(" << b.row << ", " << b.column << ", " << b.height << "x" << b.width << ")";
}

namespace {

const uint8_t kBlue = MakeAttr(15, 1);

// Each cell that the cell layer transfers costs one retrace of virtual time.
long long CellsTransferred() { return display::VirtualNanoseconds() / 63'556; }

TEST(GrowingBoxes, TheTwoDocumentedWindows) {
  // Each pass adds 4 columns a side and one row above and below until the window's own limits are
  // met. The width goes 12, 20, 28, 36 and then 40 instead of 44; the height goes 6, 8, 10 and
  // stays there.
  EXPECT_EQ(GrowingBoxes(10, 20, 10, 40),
            (std::vector<Box>{{12, 34, 6, 12}, {11, 30, 8, 20}, {10, 26, 10, 28}, {10, 22, 10, 36}, {10, 20, 10, 40}}));

  // 71 div 18 + 1 is again a gain of 4 columns a side. Seven passes after the first the width is
  // 13 + 7 * 8 = 69, so the ninth box adds just the last two columns. The height reaches 18 two
  // passes earlier.
  const std::vector<Box> big = GrowingBoxes(4, 4, 18, 71);
  ASSERT_EQ(big.size(), 9u);
  EXPECT_EQ(big[0], (Box{10, 33, 6, 13}));
  EXPECT_EQ(big[7], (Box{4, 5, 18, 69}));
  EXPECT_EQ(big[8], (Box{4, 4, 18, 71}));
}

TEST(GrowingBoxes, FirstBoxAndGainFollowTheProportions) {
  struct Case {
    Box window, first;
  };
  // The gain a side is width div height + 1, at most 4, and shows in the first box: 16 div 8 + 1 =
  // 3 gives a width of 4 + 2 * 3 = 10, and 10 div 20 + 1 = 1 gives 6. The first height is 6, or
  // the window's own when that is smaller.
  const Case cases[] = {
      {{10, 1, 5, 80}, {10, 35, 5, 12}},  // W div H + 1 = 17, held at 4
      {{3, 30, 20, 10}, {10, 32, 6, 6}},  // narrower than high: one column a side
      {{5, 10, 8, 16}, {6, 13, 6, 10}},   // gain 3
  };
  for (const Case& c : cases) {
    const std::vector<Box> boxes = GrowingBoxes(c.window.row, c.window.column, c.window.height, c.window.width);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front(), c.first) << c.window.height << "x" << c.window.width;
    EXPECT_EQ(boxes.back(), c.window) << c.window.height << "x" << c.window.width;
  }
}

TEST(GrowingBoxes, StayInsideTheWindowAndNeverShrink) {
  const Box windows[] = {{10, 20, 10, 40}, {4, 4, 18, 71}, {1, 1, 25, 80}, {3, 20, 4, 40}, {5, 5, 7, 5}, {2, 2, 9, 3},
                        {5, 5, 3, 20}, {5, 5, 2, 10}, {5, 5, 1, 1}};  // below 4 rows too: the animation ends
  for (const Box& w : windows) {
    const std::vector<Box> boxes = GrowingBoxes(w.row, w.column, w.height, w.width);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), w);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const Box& b = boxes[i];
      SCOPED_TRACE("window " + std::to_string(w.height) + "x" + std::to_string(w.width) + " pass " +
                   std::to_string(i + 1));
      // These four checks keep a box within the window on each side. A box that stuck out could
      // draw over cells that do not belong to the window.
      EXPECT_GE(b.row, w.row);
      EXPECT_GE(b.column, w.column);
      EXPECT_LE(b.row + b.height, w.row + w.height);
      EXPECT_LE(b.column + b.width, w.column + w.width);
      // Each box must cover the one before it, since a pass that shrank or moved away would leave
      // parts of the earlier frame on the screen.
      if (i > 0) {
        EXPECT_LE(b.row, boxes[i - 1].row);
        EXPECT_LE(b.column, boxes[i - 1].column);
        EXPECT_GE(b.height, boxes[i - 1].height);
        EXPECT_GE(b.width, boxes[i - 1].width);
      }
    }
  }
}

TEST(GrowingBoxes, FourRowsHighOnlyWidensAndFiveWideOnlyGrowsInHeight) {
  for (const Box& b : GrowingBoxes(3, 20, 4, 40)) {
    EXPECT_EQ(b.row, 3);
    EXPECT_EQ(b.height, 4);
  }
  // More than one box is required, so that the loop above has proved something about an actual
  // animation and not just about the final box.
  EXPECT_GT(GrowingBoxes(3, 20, 4, 40).size(), 1u);
  for (int width : {5, 4, 3}) {
    const std::vector<Box> boxes = GrowingBoxes(5, 10, 12, width);
    EXPECT_GT(boxes.size(), 1u) << width;
    for (const Box& b : boxes) {
      EXPECT_EQ(b.column, 10) << width;
      EXPECT_EQ(b.width, width);
    }
  }
}

// The animation's passes are visible only in the time they take: the cell
// layer transfers the saved image, every box, then the shadow.
TEST(OpenWindow, GrowingWindowDrawsEveryBoxThenTheSameFinalPicture) {
  // boxCells is the area of the boxes drawn. With explode 1 it is 1272, so the whole opening costs
  // 462 + 1272 + 58 = 1792 cells; with 0 or 2 one box is drawn and the cost is 462 + 400 + 58 =
  // 920.
  struct Case {
    int explode;
    long long boxCells;
  };
  // (12,34) 6x12 + (11,30) 8x20 + (10,26) 10x28 + (10,22) 10x36 + the window 10x40
  const Case cases[] = {{1, 72 + 160 + 280 + 360 + 400}, {0, 400}, {2, 400}};
  std::string finalPicture;
  for (const Case& c : cases) {
    StartMachine();
    FillPattern();
    // Taken after the pattern is filled in, so that the difference holds the cost of OpenWindow
    // alone.
    const long long start = CellsTransferred();
    OpenWindow(10, 20, 10, 40, kBlue, 4, 2, c.explode);
    // The saved image includes the shadow's room, one row and two columns more than the 10 x 40
    // window. The shadow itself is a strip two columns wide beside 9 of the rows and a row of 40
    // cells below.
    const long long saved = 11 * 42, shadow = 9 * 2 + 40;
    EXPECT_EQ(CellsTransferred() - start, saved + c.boxCells + shadow) << "explode " << c.explode;
    // The first case, the animated one, supplies the picture that the later cases must match.
    if (finalPicture.empty()) finalPicture = ScreenDump();
    EXPECT_EQ(ScreenDump(), finalPicture) << "explode " << c.explode;
  }
}

// Every cell of the screen is either the window, its shadow (space on black)
// or the background as it was.
void ExpectWindowWithShadow(int shadow, const Area& window, const std::vector<Area>& shadowAreas) {
  StartMachine();
  FillPattern();
  const Screen before = Snapshot();
  OpenWindow(window.row, window.column, window.rows, window.columns, kBlue, kDoubleRulesFrame, shadow, kGrowFromCentre);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      SCOPED_TRACE("shadow " + std::to_string(shadow) + " row " + std::to_string(r) + " column " + std::to_string(c));
      bool inShadow = false;
      for (const Area& a : shadowAreas) inShadow = inShadow || a.Contains(r, c);
      // The window is asked about before the shadow, and just its attribute is checked, as frame
      // and interior characters differ. With an empty list of shadow areas, the last branch
      // demands that each cell around the window kept its pattern.
      if (window.Contains(r, c)) {
        ASSERT_EQ(AttrAt(r, c), kBlue);
      } else if (inShadow) {
        ASSERT_EQ(CharAt(r, c), ' ');
        ASSERT_EQ(AttrAt(r, c), 0);
      } else {
        ASSERT_EQ(CharAt(r, c), CharIn(before, r, c));
        ASSERT_EQ(AttrAt(r, c), AttrIn(before, r, c));
      }
    }
  }
}

TEST(OpenWindow, ShadowOnTheRight) {
  // The window covers rows 10 to 19 and columns 20 to 59. Its shadow is set one row down and two
  // columns right: columns 60 and 61 from row 11, then row 20 from column 22 to 61.
  ExpectWindowWithShadow(2, {10, 20, 10, 40}, {{11, 60, 9, 2}, {20, 22, 1, 40}});
}

TEST(OpenWindow, ShadowOnTheLeft) {
  // The same shadow mirrored: columns 18 and 19 from row 11, then row 20 from column 18 to 57.
  ExpectWindowWithShadow(1, {10, 20, 10, 40}, {{11, 18, 9, 2}, {20, 18, 1, 40}});
}

TEST(OpenWindow, NoShadowForOtherValues) {
  for (int shadow : {0, 3, -1}) ExpectWindowWithShadow(shadow, {10, 20, 10, 40}, {});
}

TEST(OpenWindow, StyleZeroIsABlankBox) {
  StartMachine();
  FillPattern();
  OpenWindow(5, 10, 6, 20, kBlue, kBlankFrame, kNoShadow, kOpenAtOnce);
  // Reading from the first column to the last shows that the border cells are blank too and that
  // no pattern shows through.
  for (int r = 5; r <= 10; ++r) EXPECT_EQ(RowBytes(r, 10, 29), std::string(20, ' ')) << r;
}

TEST(CloseWindow, OpeningAndClosingLeavesEveryCellAsBefore) {
  // Frame style, shadow and animation are combined in full, because the saved rectangle depends on
  // the shadow and must hold whatever is drawn. Shadow 5 is a value that casts none.
  for (int frame = 0; frame <= 5; ++frame) {
    for (int shadow : {0, 1, 2, 5}) {
      for (int explode : {0, 1}) {
        StartMachine();
        FillPattern();
        const Screen before = Snapshot();
        OpenWindow(6, 12, 9, 30, MakeAttr(14, 3), frame, shadow, explode);
        // Something is written inside the window before it closes, so the restore has to bring
        // back the old cells and not merely undo the frame.
        WriteAt("scribbled over the window", 1, 1);
        CloseWindow();
        EXPECT_EQ(FirstDifference(before, Snapshot()), "")
            << "frame " << frame << " shadow " << shadow << " explode " << explode;
        EXPECT_EQ(WindowDepth, 0);
      }
    }
  }
}

TEST(CloseWindow, NestedWindowsCloseBackStepByStep) {
  StartMachine();
  FillPattern();
  const Screen empty = Snapshot();
  OpenWindow(3, 20, 4, 40, MakeAttr(14, 3), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  OpenWindow(10, 20, 10, 40, kBlue, kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  const Screen two = Snapshot();
  OpenWindow(1, 1, 24, 78, MakeAttr(0, 7), kDoubleFrame, kShadowRight, kGrowFromCentre);  // the whole screen, shadow included
  console::WriteLine("written through the console");
  OpenWindow(12, 30, 5, 20, MakeAttr(15, 4), kSingleFrame, kShadowLeft, kOpenAtOnce);
  // Windows close in the reverse order of opening: this call takes the 5 x 20 one and the next the
  // full-screen one, which brings back the picture with two windows.
  CloseWindow();
  CloseWindow();
  EXPECT_EQ(FirstDifference(two, Snapshot()), "");
  CloseWindow();
  CloseWindow();
  EXPECT_EQ(FirstDifference(empty, Snapshot()), "");
}

// The upper window saved rows 8 to 11 and columns 10 to 29. Text at row 9 lies in that rectangle
// and goes when the window closes; text at row 6 lies outside it and stays, so the comparison
// leaves out its four cells.
TEST(CloseWindow, PutsBackItsRectangleWhateverWasWrittenThereMeanwhile) {
  StartMachine();
  OpenWindow(5, 5, 10, 40, kBlue, kDoubleRulesFrame, kNoShadow, kOpenAtOnce);
  const Screen lower = Snapshot();
  OpenWindow(8, 10, 4, 20, MakeAttr(0, 7), kSingleFrame, kNoShadow, kOpenAtOnce);
  PutText(9, 12, "lost", MakeAttr(4, 7));  // inside the upper window
  PutText(6, 6, "kept", kBlue);            // in the lower window only
  CloseWindow();
  EXPECT_EQ(RowBytes(6, 6, 9), "kept");
  EXPECT_EQ(FirstDifference(lower, Snapshot(), [](int r, int c) { return r == 6 && c >= 6 && c <= 9; }), "");
}

TEST(OpenWindow, ConsoleWindowIsTheWholeBoxOrTheInterior) {
  for (int frame = 0; frame <= 5; ++frame) {
    StartMachine();
    // Gives the console a colour unlike kBlue, so that a window that changed the console's
    // attribute would be noticed.
    console::SetTextColour(10);
    const uint8_t consoleAttr = console::TextAttr();
    OpenWindow(5, 10, 8, 30, kBlue, frame, 2, 0);
    const console::Rect w = console::Window();
    // The corners are given column first, unlike OpenWindow's row first. The box covers columns 10
    // to 39 and rows 5 to 12; a drawn frame takes one cell off each side, leaving 11 to 38 and 6
    // to 11.
    const console::Rect expected = frame == 0 ? console::Rect{10, 5, 39, 12} : console::Rect{11, 6, 38, 11};
    EXPECT_EQ(w.x1, expected.x1) << "frame " << frame;
    EXPECT_EQ(w.y1, expected.y1) << "frame " << frame;
    EXPECT_EQ(w.x2, expected.x2) << "frame " << frame;
    EXPECT_EQ(w.y2, expected.y2) << "frame " << frame;
    EXPECT_EQ(console::CursorScreenColumn(), expected.x1);
    EXPECT_EQ(console::CursorScreenRow(), expected.y1);
    EXPECT_EQ(console::TextAttr(), consoleAttr) << "the console's colours are not the window's";
  }
}

// The lower window has a blank frame, so its console window is the whole box, columns 2 to 31 and
// rows 2 to 11. The cursor position is relative to that window, so 1, 1 is its top left cell.
TEST(CloseWindow, ConsoleWindowGoesBackToTheWindowBelow) {
  StartMachine();
  OpenWindow(2, 2, 10, 30, kBlue, kBlankFrame, kNoShadow, kOpenAtOnce);
  OpenWindow(12, 40, 6, 20, kBlue, kDoubleFrame, kNoShadow, kOpenAtOnce);
  console::Write("moved the cursor");
  CloseWindow();
  const console::Rect w = console::Window();
  EXPECT_EQ(w.x1, 2);
  EXPECT_EQ(w.y1, 2);
  EXPECT_EQ(w.x2, 31);
  EXPECT_EQ(w.y2, 11);
  EXPECT_EQ(console::WhereX(), 1);
  EXPECT_EQ(console::WhereY(), 1);
}

// Opens `count` windows of 10x40 staggered over the screen.
void OpenMany(int count) {
  // The row wraps after 14, so the lowest window ends on row 23, and the thirtieth ends on column
  // 69. Without shadows they all fit on the 25 x 80 screen.
  for (int i = 0; i < count; ++i) OpenWindow(1 + i % 14, 1 + i, 10, 40, MakeAttr(i % 16, (i + 1) % 8), 2, 0, 0);
}

TEST(OpenWindow, TheThirtyFirstIsRefused) {
  StartMachine();
  OpenMany(30);
  ASSERT_EQ(WindowDepth, 30);
  console::SetTextColour(12);
  console::SetBackground(2);
  // Slots are used from 1, so at depth 30 the topmost window is in slot 30. Its record is copied
  // to show later that the refused call did not overwrite it.
  const WindowRec top = WindowSlots[30].Rec;
  // The message is written through the console at its cursor and in its colours, so the place is
  // noted before the call. The cursor stands in window 30's interior, at row 3, column 31.
  const int row = console::CursorScreenRow(), column = console::CursorScreenColumn();
  const Screen before = Snapshot();
  const std::size_t freeBefore = heap::FreeSpace();

  OpenWindow(2, 2, 5, 20, kBlue, kSingleFrame, kShadowRight, kGrowFromCentre);
  EXPECT_EQ(heap::FreeSpace(), freeBefore);

  EXPECT_EQ(WindowDepth, 30);
  EXPECT_EQ(WindowSlots[30].Rec.Row, top.Row);
  EXPECT_EQ(WindowSlots[30].Rec.Column, top.Column);
  const std::string message = "Too many windows!";
  EXPECT_EQ(RowBytes(row, column, column + 16), message);
  for (int c = column; c < column + 17; ++c) EXPECT_EQ(AttrAt(row, c), MakeAttr(12, 2));
  EXPECT_EQ(FirstDifference(before, Snapshot(),
                            [&](int r, int c) { return r == row && c >= column && c < column + 17; }),
            "");
  EXPECT_EQ(console::CursorScreenRow(), row + 1) << "a line end follows the message";
  EXPECT_EQ(console::CursorScreenColumn(), top.Column + 1);

  // This closes window 30, as the refused call added nothing to the stack. Window 29 starts in
  // column 29, so the console window's left edge becomes 30.
  CloseWindow();
  EXPECT_EQ(WindowDepth, 29);
  EXPECT_EQ(console::Window().x1, WindowSlots[29].Rec.Column + 1) << "window 29 is the console window again";
}

TEST(CloseWindow, WithNoWindowOnlySaysSo) {
  StartMachine();
  FillPattern();
  console::SetTextColour(11);
  console::SetBackground(4);
  // With no window open these are screen positions: the 20 characters of the message fill columns
  // 5 to 24 of row 3, and its line end leaves the cursor at column 1 of row 4.
  console::GotoXY(5, 3);
  const Screen before = Snapshot();

  CloseWindow();

  EXPECT_EQ(WindowDepth, 0);
  EXPECT_EQ(RowBytes(3, 5, 24), "No window to remove!");
  for (int c = 5; c <= 24; ++c) EXPECT_EQ(AttrAt(3, c), MakeAttr(11, 4));
  EXPECT_EQ(FirstDifference(before, Snapshot(), [](int r, int c) { return r == 3 && c >= 5 && c <= 24; }), "");
  EXPECT_EQ(console::WhereX(), 1);
  EXPECT_EQ(console::WhereY(), 4);
}

TEST(OpenWindow, NeedsMoreFreeHeapThanTheImage) {
  // A 10x40 window with a shadow keeps 11 x 42 cells: 924 bytes.
  struct Case {
    std::size_t budget;
    bool opens;
  };
  // 920 and 928 are the multiples of 8 on either side of the 924 bytes needed, so the two budgets
  // mark the border between refusal and opening.
  for (const Case& c : {Case{920, false}, Case{928, true}, Case{4096, true}, Case{0, false}}) {
    StartMachine({.heapBudget = c.budget});
    OpenWindow(10, 20, 10, 40, kBlue, kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
    EXPECT_EQ(WindowDepth, c.opens ? 1 : 0) << "budget " << c.budget;
  }
}

TEST(OpenWindow, RefusedForLackOfHeapLeavesTheStackAndCloseTakesTheWindowBelow) {
  StartMachine({.heapBudget = 1000});
  FillPattern();
  const Screen empty = Snapshot();
  OpenWindow(10, 20, 10, 40, kBlue, kDoubleRulesFrame, kShadowRight, kOpenAtOnce);  // 924 bytes of the 1000
  ASSERT_EQ(WindowDepth, 1);
  console::SetTextColour(14);
  console::SetBackground(4);
  const Screen one = Snapshot();
  // The heap hands out memory in steps of 8 bytes: 924 takes up 928, and 1000 - 928 leaves 72. The
  // next window's image is 3 * 12 cells of 2 bytes, exactly 72, which makes the equal case the one
  // tested.
  ASSERT_EQ(heap::FreeSpace(), 72u);

  OpenWindow(2, 2, 3, 12, MakeAttr(0, 7), kSingleFrame, kNoShadow, kGrowFromCentre);  // 72 bytes: not less than the 72 left
  EXPECT_EQ(heap::FreeSpace(), 72u);

  EXPECT_EQ(WindowDepth, 1);
  // The message lands inside the window that is still open, from its first interior cell at row
  // 11, column 21, and its 22 characters end in column 42.
  EXPECT_EQ(RowBytes(11, 21, 42), "Not enough heap space!");
  for (int c = 21; c <= 42; ++c) EXPECT_EQ(AttrAt(11, c), MakeAttr(14, 4));
  EXPECT_EQ(FirstDifference(one, Snapshot(), [](int r, int c) { return r == 11 && c >= 21 && c <= 42; }), "");
  EXPECT_EQ(console::CursorScreenRow(), 12);
  EXPECT_EQ(console::CursorScreenColumn(), 21);

  CloseWindow();  // the caller's CloseWindow for the refused window
  EXPECT_EQ(WindowDepth, 0);
  EXPECT_EQ(FirstDifference(empty, Snapshot()), "");
}

// The free space is enough in total but split: OpenWindow's test passes and
// the allocation itself fails.
TEST(OpenWindow, SplitFreeSpaceEndsTheProgramWithError203) {
  StartMachine({.heapBudget = 1024});
  void* a = heap::Allocate(504);
  // This small block stays allocated and keeps the two free parts from joining. Together they hold
  // 1016 bytes, more than the 924 needed, but the larger one has just 512.
  heap::Allocate(8);
  heap::Release(a, 504);  // free: 504 and 512 bytes, apart
  ASSERT_GT(heap::FreeSpace(), 924u);
  // The run-time error arrives as a ProgramEnd exception, so the test can read its code. If
  // OpenWindow returns, FAIL reports it.
  try {
    OpenWindow(10, 20, 10, 40, MakeAttr(15, 1), kDoubleRulesFrame, kShadowRight, kOpenAtOnce);  // 924 bytes
    FAIL() << "the window opened";
  } catch (const program::ProgramEnd& end) {
    EXPECT_EQ(end.code, 203);
  }
}

// The budget has room for one image at a time: with 928 bytes taken, 72 are left. If closing did
// not return them, the second pass would be refused and WindowDepth would stay 0.
TEST(CloseWindow, GivesTheImageBackToTheHeap) {
  StartMachine({.heapBudget = 1000});
  for (int i = 0; i < 5; ++i) {
    OpenWindow(10, 20, 10, 40, kBlue, kDoubleRulesFrame, kShadowRight, kOpenAtOnce);
    ASSERT_EQ(WindowDepth, 1) << "pass " << i;
    CloseWindow();
  }
}

}  // namespace
