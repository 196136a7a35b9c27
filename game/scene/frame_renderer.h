// frame_renderer: one whole frame of the game, from the game state to "Show".
#pragma once

#include "runtime.h"

// One frame from the game state (one integer argument, read and ignored; callers pass 0):
// clears `redrawCode` first, draws the menu background (menu) or the table (round) behind the
// camera, the cards, the decorations (round), the overlay stages, the transition overlay while
// one runs, and ends with "Show". Result 0.
p_variant* drawScene(p_variant* result, int count, ...);

// The spaces the frame and the pick pass share, each applied to the current matrix:
// the menu cards' fixed space, one unit deeper, tilted and shifted into the layout box;
void applyMenuLeadIn();
// the camera of a round (`viewX`, `viewY`, `viewZoom`, then `viewTilt`, `viewSpin`,
// `viewTurn` about x, y and z);
void applyCamera();
// the round's card offset within the layout box (after the table, before the cards).
void applyRoundCardOffset();
