// round_setup: rounds and the menu laid out: players, grid, dealt pairs; four-float vectors.
#pragma once

#include "runtime.h"

// How players 1..4 (playerLooks[0..3]) look: their colour (0..1) and where their stack lies
// (scene units).
struct PlayerLook {
  double red, green, blue, stackX, stackY;
};
extern const PlayerLook playerLooks[4];

// The view and pick state both set-ups (and the start-up) start from: nothing clicked, picked or
// moving, no mismatch shown or comparison pending, no pair hold, the view at 0, no card taken.
void clearRoundState();
// Fresh player records with their colours and stack positions (playerLooks). Result 0.
p_variant* resetPlayers(p_variant* result, int count, ...);
// newGame(count): a new round of count cards. Result 0.
p_variant* newGame(p_variant* result, int count, ...);
// The menu with its four menu cards. Result 0.
p_variant* setupMenu(p_variant* result, int count, ...);
// Motifs for the cards 1..`cardsInPlay`. Result 0.
p_variant* dealPairs(p_variant* result, int count, ...);
// setFloat4(area, a, b, c, d): four 32-bit floats at offsets 0, 4, 8, 12 of the area. Result 0.
p_variant* setFloat4(p_variant* result, int count, ...);
