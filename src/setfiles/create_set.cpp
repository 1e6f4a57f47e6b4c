// SPDX-License-Identifier: MIT
// The form is longer than the window's interior, so the console scrolls the
// first lines away while the later questions are asked. A number of cards
// below 1 or beyond 16 bits is asked for again, and so is a number of sets
// that opening the set would not read back as typed. The base name is typed in
// code page 437 and cut to 64 characters; the files are created under its
// UTF-8 form, which SetFileName then holds. A name whose set file exists is
// replaced only when the user says so. Both files are written whole under
// temporary names and synchronised, then the info file and last the set
// file take their places as one: the set exists whole or not at all, and a
// set created over an old one keeps the old files until the new ones are complete.
#include "setfiles/create_set.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "system/parse_number.h"
#include "ui/menu_state.h"
#include "system/text_limits.h"
#include "platform/pc/console.h"
#include "platform/files/dosfile.h"
#include "platform/files/file_name_text.h"
#include "platform/files/file_io.h"
#include "platform/files/file_replacement.h"
#include "platform/files/record_files.h"
#include "platform/pc/keyboard.h"
#include "setfiles/error_window.h"
#include "setfiles/open_set.h"
#include "setfiles/spares.h"
#include "ui/attr.h"
#include "ui/windows.h"
#include "ui/wintext.h"

bool CreationCancelled = false;

namespace {

bool AskToCreate() {
  OpenWindow(15, 45, 5, 25, MakeAttr(14, 3), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WriteCentred("Create a new set? ", 2);
  const uint8_t key = keyboard::ReadKey();
  const bool yes = key == 'Y' || key == 'y';
  WriteCentred(yes ? "Yes." : "No.", 4);
  CloseWindow();
  return yes;
}

std::string Ask(std::string_view ruler) {
  if (!ruler.empty()) console::WriteLine(ruler);
  console::Write(":");
  return console::ReadLine();
}

// The typed text and its value N; only a usable number of cards is taken.
int16_t AskNumberOfCards(std::string& typed) {
  for (;;) {
    console::WriteLine("Enter the number of total cards in your set.");
    typed = Cut(Ask(" |-|"), kMaxSetText);
    const int32_t n = ParseNumber(typed);
    console::WriteLine();
    if (IsUsableNumberOfCards(n)) return static_cast<int16_t>(n);
  }
}

// The number of sets as typed, cut to what the form keeps.
std::string AskNumberOfSets() {
  for (;;) {
    console::WriteLine("Enter the number of sets you would like to try to complete.");
    const std::string typed = Cut(Ask(""), kMaxSetsAnswer);
    console::WriteLine();
    if (IsUsableNumberOfSets(typed)) return typed;
  }
}

// A window over the form puts the console's cursor at the form's top left
// when it closes; the form goes on where it stood.
void OverTheForm(const std::function<void()>& window) {
  const int column = console::WhereX(), row = console::WhereY();
  HideCursor();
  window();
  ShowCursor();
  console::GotoXY(column, row);
}

// "NAME.SET exists. Replace it?" in the style of the creation question.
bool AskToReplace(const std::string& existing) {
  constexpr std::size_t kMaxShown = 50;
  const std::string question = file_name_text::Shown(existing).substr(0, kMaxShown) + " exists. Replace it? ";
  const int width = std::max<int>(25, static_cast<int>(question.size()) + 4);
  OpenWindow(15, std::min(45, 79 - width), 5, width, MakeAttr(14, 3), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WriteCentred(question, 2);
  const uint8_t key = keyboard::ReadKey();
  const bool yes = key == 'Y' || key == 'y';
  WriteCentred(yes ? "Yes." : "No.", 4);
  CloseWindow();
  return yes;
}

std::string AskSetName() {
  for (;;) {
    console::WriteLine("Enter name of set to create (no extension).");
    const std::string name = file_name_text::FromTyped(Cut(Ask(" |------|"), kMaxSetFileName));
    if (IsUsableSetName(name)) {
      const dosfile::NameOnDisk existing = dosfile::FindOnDisk(name + ".SET");
      if (!existing.exists) return name;
      const std::size_t slash = existing.path.rfind('/');
      const std::string shown = slash == std::string::npos ? existing.path : existing.path.substr(slash + 1);
      if (SetOpenElsewhere(existing.path)) {
        OverTheForm([] { ShowSetError("This set is open in another CARDOLOG.", "Close it there first."); });
      } else {
        bool replace = false;
        OverTheForm([&] { replace = AskToReplace(shown); });
        if (replace) return name;
      }
    }
    console::WriteLine();
  }
}

}  // namespace

// An empty name, or one that starts with ".", would make hidden files that
// the file selector never lists, and one with a "/" files outside the current
// directory: such a name is asked for again, as an unusable number of cards is.
bool IsUsableSetName(const std::string& name) {
  return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos;
}

// A number of cards below 1 would make a set without a card, and one beyond
// 16 bits a set no record number reaches the end of: both are asked again.
bool IsUsableNumberOfCards(int32_t n) { return n >= 1 && n <= INT16_MAX; }

// The answer is written as typed and read back from its first two
// characters: "100" would open as 10 sets, "007" as none. Only an answer that
// comes back as the number typed, 1 to 99, is taken.
bool IsUsableNumberOfSets(std::string_view typed) {
  const int32_t sets = ParseNumber(typed);
  return ParseError == 0 && sets >= 1 && sets <= kMostSetsToComplete && SetsToCompleteOf(typed) == sets;
}

// The set open here holds its own lock, which is no other program's: it is
// closed before the new set is written.
bool SetOpenElsewhere(const std::string& path) {
  if (IsSetOpen() && path == OpenSet.SetFilePath) return false;
  dosfile::RecordFile probe;
  if (!dosfile::OpenLocked(probe, path)) return true;
  dosfile::Close(probe);
  return false;
}

bool WriteSetFiles(int16_t cards, const std::string& typedCards, const std::string& setsText, bool exclusive) {
  CloseSetFile();
  const dosfile::NameOnDisk oldSet = dosfile::FindOnDisk(OpenSet.SetFileName + ".SET");
  const std::string setPath = oldSet.path;
  const dosfile::NameOnDisk oldInfo = dosfile::FindCompanion(BaseNameOf(setPath), "INF");
  // The set being replaced stays locked until the new one is in its place:
  // never the set another CARDOLOG has open, and none can open the old one
  // in between and go on writing to it after the rename.
  dosfile::RecordFile old;
  if (oldSet.exists && !dosfile::OpenLocked(old, setPath))
    dosfile::Fail(dosfile::kSharingViolation, "create", OpenSet.SetFileName + ".SET");
  dosfile::Replacement setFile, infoFile;
  dosfile::PrepareReplacement(setFile, setPath, true);
  dosfile::PrepareReplacement(infoFile, oldInfo.exists ? oldInfo.path : BaseNameOf(setPath) + ".INF", true);

  dosfile::Create(OpenSet.SetFile, setFile.temp);
  OpenSet.SetFile.name = OpenSet.SetFileName + ".SET";  // a failure names the user's file, not the hidden one
  console::Write("Card file created ok.  ");
  OpenSet.CardCount = 0;
  // Every card at 0, in one write. Record 0 belongs to no card; it is
  // written as 0 so that no byte of the file is left undefined.
  const std::vector<int16_t> records(cards >= 1 ? static_cast<std::size_t>(cards) + 1 : 0, 0);
  dosfile::WriteRecordsAt(OpenSet.SetFile, 0, records);
  console::WriteLine(typedCards + " records written.");
  dosfile::Close(OpenSet.SetFile);

  dosfile::TextFile info;
  dosfile::CreateText(info, infoFile.temp);
  info.name = OpenSet.SetFileName + ".INF";
  dosfile::WriteLine(info, OpenSet.FullName);
  dosfile::WriteLine(info, setsText);
  dosfile::Close(info);

  // Both in place as one (pair_replacement.h): a reader never sees the new
  // info beside the old counts, an end between the renames is settled at the
  // next open, and of two creations at once without replacing, one wins.
  RemoveSparesOf(setPath);  // a new set has no spares
  const bool committed = dosfile::CommitPair(setFile, infoFile, exclusive);
  if (dosfile::IsOpen(old)) dosfile::Close(old);
  return committed;
}

void CreateSet() {
  CreationCancelled = false;
  HideCursor();
  if (!AskToCreate()) {
    CreationCancelled = true;
    return;
  }
  OpenWindow(4, 4, 18, 74, MakeAttr(15, 1), kDoubleRulesFrame, kShadowRight, kGrowFromCentre);
  WindowTitle("Create New Set File", 1);
  console::WriteLine();
  console::SetBackground(1);
  console::SetTextColour(12);
  ShowCursor();
  console::WriteLine("WARNING!  Make sure the set file you are creating does not");
  console::WriteLine(" already exist in the current directory!  If it does, it");
  console::WriteLine(" will be destroyed!");
  console::WriteLine();
  console::SetTextColour(11);

  OpenSet.SetFileName = AskSetName();
  console::WriteLine();
  std::string typedCards;
  const int16_t cards = AskNumberOfCards(typedCards);
  console::WriteLine("Enter the full name of the set.");
  console::WriteLine("Ex:  Donruss 1986");
  console::WriteLine();
  OpenSet.FullName = Cut(Ask(""), kMaxSetText);
  console::WriteLine();
  const std::string setsText = AskNumberOfSets();
  console::WriteLine("Thanks... I'll be right back.");
  console::WriteLine();
  console::SetTextColour(15);

  WriteSetFiles(cards, typedCards, setsText);

  console::WriteLine();
  console::SetTextColour(15);
  console::Write("Card file created successfully.  Press any key.");
  keyboard::ReadKeyOrClick();
  HideCursor();
  CloseWindow();
}
