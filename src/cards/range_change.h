// SPDX-License-Identifier: MIT
// "Range Change": the counts of cards low..high raised or lowered by one
// amount, all at once with a progress line, or with a Y/N/Q question per card.
#pragma once

void RangeChange();
