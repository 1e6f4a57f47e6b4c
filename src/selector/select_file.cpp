// SPDX-License-Identifier: MIT
// The lists and prompts go through the console; the pointer cells are written
// straight into the text memory. The name taken is the list's entry under the
// pointer, not the characters read back from the screen, so that names longer
// than a DOS name, with blanks or with bytes that are not printable, come
// back whole, as the bytes on disk. A name is shown as file_name_text::Shown gives
// it (a UTF-8 name in its own glyphs where code page 437 has them all), cut
// to the 17 cells of its column, every byte as its glyph.
#include "selector/select_file.h"

#include <cstring>
#include <string>

#include "platform/pc/console.h"
#include "platform/dos_codes.h"
#include "platform/files/dirsearch.h"
#include "platform/files/file_name_text.h"
#include "platform/pc/heap.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/video.h"
#include "selector/file_list.h"
#include "selector/key_pair.h"

int16_t ShowIndex = 0;
uint8_t OnPage = 0;
uint8_t PointerItem = 0;

namespace {

constexpr int kPerColumn = 15;
constexpr int kPerPage = 60;
constexpr int kColumnStep = 18;
constexpr std::size_t kShownName = 17;
const char* const kRestartLine = "       <F1> to restart display  ---  <F2> to exit with no selection";

struct Selection {
  uint8_t* memory = nullptr;  // the text memory the pointer is written into
  int pageFirst = 1;          // FileList index of the page's first name
  bool left = false;          // F2 at a page prompt
};

void Rule() {
  console::GotoXY(1, 16);
  console::Write(std::string(73, static_cast<char>(0xC4)));
}

void DrawBox() {
  console::GotoXY(3, 5);
  console::Write("\xC9" + std::string(73, static_cast<char>(0xCD)) + "\xBB");
  for (int row = 6; row <= 23; ++row) {
    console::GotoXY(3, row);
    console::Write("\xBA");
    console::GotoXY(77, row);
    console::Write("\xBA");
  }
  console::GotoXY(3, 24);
  console::Write("\xC8" + std::string(73, static_cast<char>(0xCD)) + "\xBC");
}

uint8_t* PointerCell(const Selection& sel, int item) {
  const int x = ((item - 1) / kPerColumn) * kColumnStep + 4;
  const int y = ((item - 1) % kPerColumn) + 6;
  return sel.memory + ((y - 1) * 160) + ((x - 1) * 2);
}

void PlacePointer(const Selection& sel) {
  uint8_t* cell = PointerCell(sel, PointerItem);
  cell[0] = 0x10;
  cell[1] = 0x70;
  const int x = ((PointerItem - 1) / kPerColumn) * kColumnStep + 4;
  const int y = ((PointerItem - 1) % kPerColumn) + 6;
  console::GotoXY(x - 3, y - 5);
}

void ErasePointer(const Selection& sel) {
  uint8_t* cell = PointerCell(sel, PointerItem);
  cell[0] = ' ';
  cell[1] = 0x0F;
}

// Shows the pages from the first; stops on the last page or at a page
// prompt answered with Enter or F2.
void ShowPages(Selection& sel) {
  for (;;) {
    console::Clear();
    ShowIndex = 1;
    OnPage = 0;
    sel.pageFirst = 1;
    int x = 2;
    bool restart = false;
    while (ShowIndex <= FileCount) {
      console::GotoXY(x, console::WhereY());
      console::WriteGlyphs(file_name_text::Shown(FileList[ShowIndex]).substr(0, kShownName));
      console::WriteLine();
      ++OnPage;
      if (console::WhereY() > kPerColumn) {
        x += kColumnStep;
        console::GotoXY(x, 1);
      }
      if (OnPage == kPerPage && ShowIndex < FileCount) {
        Rule();
        console::WriteLine("Press any key to see more files or press <CR> to select from this screen");
        console::Write(kRestartLine);
        uint8_t first = 0, second = 0;
        // A left click is the key that shows the rest; nothing else of the mouse counts.
        keyboard::MouseEvent click;
        while (ReadKeyPairOrMouse(first, second, click)) {
          if (click.press && click.button == keyboard::kLeftButton) {
            first = keyboard::kClickKey;
            second = 0;
            break;
          }
        }
        if (first == keys::Esc && second == keys::scan::F1) {
          restart = true;
          break;
        }
        if (first == keys::Esc && second == keys::scan::F2) {
          sel.left = true;
          return;
        }
        if (first == keys::Enter) return;
        console::Clear();
        OnPage = 0;
        x = 2;
        sel.pageFirst = ShowIndex + 1;
      }
      ++ShowIndex;
    }
    if (!restart) return;
  }
}

enum class PointerEnd { Taken, Left, Restart };

// The name of this page whose cells (the pointer's and the name's) the click
// is on, or 0.
int ItemAt(const keyboard::MouseEvent& click) {
  const int row = click.row - 6, column = click.column - 4;
  if (row < 0 || row >= kPerColumn || column < 0 || column >= 4 * kColumnStep) return 0;
  const int item = (column / kColumnStep) * kPerColumn + row + 1;
  return item <= OnPage ? item : 0;
}

void MovePointer(uint8_t code) {
  switch (code) {
    case keys::scan::Up:
      PointerItem = PointerItem == 1 ? OnPage : static_cast<uint8_t>(PointerItem - 1);
      break;
    case keys::scan::Down:
      PointerItem = PointerItem == OnPage ? 1 : static_cast<uint8_t>(PointerItem + 1);
      break;
    case keys::scan::Left: {
      int item = PointerItem;
      if (item > kPerColumn) {
        item -= kPerColumn;
      } else {
        item += 75;
        while (item > OnPage) item -= kPerColumn;
      }
      PointerItem = static_cast<uint8_t>(item);
      break;
    }
    case keys::scan::Right: {
      int item = PointerItem + kPerColumn;
      if (item > OnPage) {
        item = PointerItem % kPerColumn;
        if (item == 0) item = kPerColumn;
      }
      PointerItem = static_cast<uint8_t>(item);
      break;
    }
    default:
      break;
  }
}

PointerEnd RunPointer(Selection& sel) {
  Rule();
  console::WriteLine("  Move the selector with cursor arrows, then select the file with <CR>  ");
  console::ClearToEol();
  console::Write(kRestartLine);
  PointerItem = 1;
  PlacePointer(sel);
  for (;;) {
    uint8_t first = 0, second = 0;
    keyboard::MouseEvent click;
    if (ReadKeyPairOrMouse(first, second, click)) {
      // A click on a name moves the pointer there, on the pointer's own name
      // takes it; the wheel moves the pointer as Up and Down do.
      if (!click.press) continue;
      if (click.button == keyboard::kLeftButton) {
        const int item = ItemAt(click);
        if (item == 0) continue;
        if (item == PointerItem) return PointerEnd::Taken;
        ErasePointer(sel);
        PointerItem = static_cast<uint8_t>(item);
      } else if (click.button == keyboard::kWheelUp || click.button == keyboard::kWheelDown) {
        ErasePointer(sel);
        MovePointer(click.button == keyboard::kWheelUp ? keys::scan::Up : keys::scan::Down);
      }
      PlacePointer(sel);
      continue;
    }
    if (first == keys::Enter) return PointerEnd::Taken;
    if (first != keys::Esc) continue;
    if (second == 0) return PointerEnd::Taken;
    if (second == keys::scan::F1) return PointerEnd::Restart;
    if (second == keys::scan::F2) return PointerEnd::Left;
    if (second == keys::scan::Up || second == keys::scan::Down || second == keys::scan::Left || second == keys::scan::Right) {
      ErasePointer(sel);
      MovePointer(second);
    }
    PlacePointer(sel);  // also brings the console cursor back onto the pointer
  }
}

}  // namespace

void SelectFile(std::string& templ, uint8_t attributes, uint8_t& status) {
  const std::string passed = templ;
  status = kNameTaken;
  SplitDirectory(templ);
  Selection sel;
  const bool mono = (video::EquipmentByte() & 0x30) == 0x30;
  sel.memory = video::Memory(mono ? video::kMonoSegment : video::kColourSegment);
  ScanFiles(templ, attributes);
  if (FileCount == 0) {
    if (dirsearch::DosError == dos_codes::kNoMoreFiles) {
      status = kNothingMatched;
      templ.clear();
    } else if (dirsearch::DosError == dos_codes::kPathNotFound) {
      status = kNoSuchDirectory;
      templ.clear();
    }
    if (templ == passed) status = kSearchError;
    console::SetWindow(1, 1, 80, 25);
    return;
  }
  SortFileList();
  auto* screenCopy = static_cast<uint8_t*>(heap::Allocate(video::kTextMemorySize));
  std::memcpy(screenCopy, sel.memory, video::kTextMemorySize);
  console::GotoXY(4, 5);
  console::ClearToEol();
  DrawBox();
  console::SetWindow(4, 6, 76, 23);
  console::Clear();

  std::string taken;
  for (bool again = true; again;) {
    again = false;
    sel.left = false;
    ShowPages(sel);
    if (sel.left) {
      status = kLeftWithF2;
      templ.clear();
      break;
    }
    switch (RunPointer(sel)) {
      case PointerEnd::Restart:
        again = true;
        break;
      case PointerEnd::Left:
        console::Clear();
        status = kLeftWithF2;
        templ.clear();
        break;
      case PointerEnd::Taken:
        taken = FileList[sel.pageFirst + PointerItem - 1];
        console::SetWindow(3, 4, 77, 23);
        console::Clear();
        break;
    }
  }

  std::memcpy(sel.memory, screenCopy, video::kTextMemorySize);
  heap::Release(screenCopy, video::kTextMemorySize);
  if (status == kNameTaken) templ = DirPrefix + taken;
  console::SetWindow(1, 1, 80, 25);
}
