// SPDX-License-Identifier: MIT
// "Edit Card or Cards": one card's count raised or lowered by one copy,
// within its limits, written back, and shown until a key is pressed.
#pragma once

void EditCard();
// The count window: the count held in CardCount, until a key is pressed.
void ShowCardCount();
