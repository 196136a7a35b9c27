// credits: the menu's five credits lines, one table for the frame that prints them, the pick pass
// that lays a link over each, and the click that opens a line's page.
#pragma once
#include <cstdint>

struct CreditsLine {
  const char* text;  // code page 1252, no "~"
  double y;          // base line on the overlay plane
  int32_t name;      // pick name of its link rectangle
  const char* page;  // the web page a click on it opens
};

// Top to bottom. A line, its link rectangle and its page come from one row, so they always agree.
extern const CreditsLine creditsLines[5];

// The web page of the credits line with this pick name; null for any other name.
const char* creditsPage(int32_t name);
