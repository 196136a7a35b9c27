// menu_credits: the five credits lines in the lower left corner of the menu, each a link. Their
// texts, places and names are the table `creditsLines` (program/credits.h), which the frame
// prints, the pick pass lays its link rectangles over, and the menu's clicks open the pages of.
#pragma once
#include <cstdint>

#include "program/credits.h"

// Every line starts a twentieth of the window's width in from the left edge.
double creditsLeft();
constexpr int32_t creditsTextSize = 8;

// Prints the five lines in white (menu frames only).
void drawMenuCredits();
