// status_lines: the menu's hover label and the debug line (F1).
#pragma once

#include "runtime.h"

// `statusText` below the menu cards, in white (menu frames only; empty draws nothing).
void drawStatusLine();
// The debug values, the version tag and the loop rate at the bottom right, in any mode.
void drawDebugLine();
// The debug line's text, each number with the runtime's `decimals` fractional digits.
p_string debugLineText();
