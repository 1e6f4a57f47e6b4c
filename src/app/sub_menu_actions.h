// SPDX-License-Identifier: MIT
// The operations behind the sub-menus' items (all but "Exit back").
#pragma once

void RunInformationItem(int item);
void RunPrinterItem(int item);
void RunUtilityItem(int item);
