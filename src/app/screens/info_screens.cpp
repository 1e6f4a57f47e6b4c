// SPDX-License-Identifier: MIT
// Window lines are placed in the window's colours; the information texts are
// console lines, in the console colours of the moment.
#include "app/screens/info_screens.h"

#include <string>

#include "system/version.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "ui/attr.h"
#include "ui/windows.h"
#include "ui/wintext.h"

namespace {

const char* const kEchoText[] = {
    "  Collectors who use CARDOLOG talk about",  "  sets, checklists and the program itself",
    "  where the project keeps its source: its", "  public repository has an issue tracker",
    "  open to everyone.  Reading it needs no",  "  account and no dialling in; a web",
    "  browser is enough.  The README that",     "  comes with the program says where.",
};

// Where questions go: the issue tracker of the repository the program came
// from, which the program cannot know; the clone, the man page and the
// README tell it.
const char* const kSupportAsk[] = {
    " Questions about CARDOLOG and wishes for",
    " new features are welcome: send them to",
    " the issue tracker of the repository you",
    " got CARDOLOG from.  To find it and ask:",
};
const char* const kSupportWays[] = {
    "  git remote get-url origin, in a clone;",
    "  man cardolog;",
    "  the README that comes with CARDOLOG.",
};
const char* const kSupportPreferred[] = {
    " An issue is preferred: there others see",
    " your question, and the answer helps them",
    " too.  Please give the version you use",
    " (see Version Information).",
};

void WhiteOnBlue() {
  console::SetTextColour(15);
  console::SetBackground(1);
}

void OpenInfoWindow(int row, int column, int height, int width, std::string_view title) {
  OpenWindow(row, column, height, width, MakeAttr(15, 1), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle(title, 1);
}

template <std::size_t N>
void WriteGroup(const char* const (&lines)[N]) {
  for (const char* line : lines) console::WriteLine(line);
  console::WriteLine();
}

}  // namespace

void ShowVersionInfo() {
  WhiteOnBlue();
  OpenInfoWindow(14, 45, 9, 29, "Version Information");
  WriteCentred(std::string("CARDOLOG v") + kVersion, 2);
  WriteCentred("The CARDOLOG project", 4);
  KeyPrompt("Press a key.", 7);
  CloseWindow();
}

void ShowEchoInfo() {
  WhiteOnBlue();
  OpenInfoWindow(2, 15, 15, 46, "Card Echo Information");
  console::WriteLine();
  console::WriteLine();
  console::SetTextColour(14);
  WriteGroup(kEchoText);
  KeyPrompt("Press any key.", 13);
  console::SetTextColour(15);
  CloseWindow();
}

void ShowSupportInfo() {
  WhiteOnBlue();
  OpenInfoWindow(2, 15, 20, 46, "Program Support");
  console::WriteLine();
  console::WriteLine();
  console::SetTextColour(14);
  WriteGroup(kSupportAsk);
  WriteGroup(kSupportWays);
  WriteGroup(kSupportPreferred);
  KeyPrompt("Press any key.", 18);
  CloseWindow();
}
