#include "ui/wintext.h"

#include "ui/cells.h"
#include "ui/windows.h"

namespace {

constexpr std::size_t kMaxText = 80;

std::string_view Cut(std::string_view text) { return text.substr(0, std::min(text.size(), kMaxText)); }

const WindowRec* Top() { return WindowDepth == 0 ? nullptr : &WindowSlots[WindowDepth].Rec; }

}  // namespace

void WindowTitle(std::string_view text, int position) {
  const WindowRec* w = Top();
  if (w == nullptr) return;
  text = Cut(text);
  const int length = static_cast<int>(text.size());
  const int right = w->Column + w->Width - 1;
  const int centred = (w->Column + right) / 2 - length / 2;
  const int bottom = w->Row + w->Height - 1;
  const uint8_t attr = static_cast<uint8_t>(w->Attr);
  switch (position) {
    case 1: PutText(w->Row, w->Column + 2, text, attr); break;
    case 2: PutText(w->Row, centred, text, attr); break;
    case 3: PutText(w->Row, w->Column + w->Width - length - 2, text, attr); break;
    case 4: PutText(bottom, w->Column + 2, text, attr); break;
    case 5: PutText(bottom, centred, text, attr); break;
    case 6: PutText(bottom, w->Column + w->Width - length - 2, text, attr); break;
    default: break;
  }
}

void ClearWindow() {
  const WindowRec* w = Top();
  if (w == nullptr) return;
  FillCells(w->Row + 1, w->Column + 1, w->Height - 2, w->Width - 2, ' ', static_cast<uint8_t>(w->Attr));
}

void WriteAt(std::string_view text, int column, int row) {
  const WindowRec* w = Top();
  if (w == nullptr) return;
  PutText(w->Row + row, w->Column + column, Cut(text), static_cast<uint8_t>(w->Attr));
}

void WriteCentred(std::string_view text, int row) {
  const WindowRec* w = Top();
  if (w == nullptr) return;
  PutTextCentred(w->Row + row, w->Column, w->Column + w->Width, Cut(text), static_cast<uint8_t>(w->Attr));
}
