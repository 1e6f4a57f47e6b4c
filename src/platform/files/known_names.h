// SPDX-License-Identifier: MIT
// The names the user knows for the hidden files that are being written anew
// (file_replacement.h): an error while one is written names the file it is
// to replace, never the hidden one. An entry lives as long as its Replacement.
#pragma once
#include <string>
#include <string_view>

namespace dosfile {

void KnowAs(std::string_view hidden, std::string_view known);
void Forget(std::string_view hidden);
// The known name for a hidden one; any other name as it is.
std::string KnownName(std::string_view name);
// Whether name is a hidden file being written anew.
bool IsHidden(std::string_view name);

}  // namespace dosfile
