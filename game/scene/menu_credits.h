// menu_credits: the five credits lines in the lower left corner of the menu, each a link.
#pragma once
#include <cstdint>

struct CreditsLine {
  const char* text;  // code page 1252, no "~"
  double y;          // base line on the overlay plane
  int32_t name;      // pick name of its link rectangle
};

// Top to bottom. The frame prints them and the pick pass lays its link rectangles over them
// from this one table, so a line and its rectangle always agree.
extern const CreditsLine creditsLines[5];

// Every line starts a twentieth of the window's width in from the left edge.
double creditsLeft();
constexpr int32_t creditsTextSize = 8;

// Prints the five lines in white (menu frames only).
void drawMenuCredits();
