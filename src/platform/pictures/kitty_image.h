// SPDX-License-Identifier: MIT
// The picture in the kitty graphics protocol: its own 640 x 200 pixels,
// zlib-compressed, which the terminal itself scales onto the cells it is
// given. A few kilobytes where an image scaled to the screen's pixels and
// sent uncompressed takes megabytes.
#pragma once
#include <string>

#include "platform/picture.h"

namespace kitty_image {

// The escape string that draws the picture from the cursor over columns x
// rows cells; the terminal sends no reply and leaves the cursor where it is.
std::string Encode(const picture::Picture& picture, int columns, int rows);

}  // namespace kitty_image
