// SPDX-License-Identifier: MIT
// "Print List of All Cards": one page per set to complete, listing the cards it holds.
#pragma once

void PrintInventory();
