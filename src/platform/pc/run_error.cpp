// SPDX-License-Identifier: MIT
#include "platform/pc/run_error.h"

#include "platform/files/file_name_text.h"
#include "platform/pc/console.h"

namespace run_error {

void WriteLine(std::string_view head, std::string_view place) {
  console::Write(head);
  // The place names a file: its bytes are shown as the file selector shows
  // them, and none of them acts as a console control.
  console::WriteGlyphs(file_name_text::Shown(place));
  console::WriteLine();
}

}  // namespace run_error
