// card_pass: every card of the table (in the menu the four menu cards) with its shadow, under
// the card light, in the frame's card space.
#pragma once

// Shadows of the lying cards (depth test off), the card light, the lying cards (depth test
// on), the shadows of the raised cards that are not taken, those cards, and last the raised
// taken cards. Leaves the depth test on, light 0 off and light 2 on with the card material, for
// the decorations that follow inside the same scene block.
void drawCardPass();

// A card lies on the table below this height (table units); at or above it, it is raised.
constexpr double raisedHeight = 0.1;
