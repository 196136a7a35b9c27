// card_bodies: the card body (edges, picture face, coloured back) compiled into a display
// list per back colour and motif on first use, kept in `cardBodyLists` and replayed.
#pragma once
#include <cstdint>

#include "runtime.h"

// drawCardBody(card, width, thickness, half, motif, backColour, alpha), in the card's own frame
// (back towards +z). Sizes and alpha take effect when the list is built. Result 0.
p_variant* drawCardBody(p_variant* result, int count, ...);

// Deletes every display list held in `cardBodyLists` (whatever its colour and motif, the menu
// cards' included) and sets every entry to 0. For the round and menu set-up: the next bodies
// are built at the new card size.
void deleteCardBodyLists();

// ---------------------------------------------------------------------------------------------
// The rules behind the drawing, as plain functions of their inputs.

// The back colour a card shows: during a round (roundMode not 0) a taken card shows its
// owner's, otherwise the requested one stands.
int32_t cardBackColour(int32_t requested, int32_t roundMode, int32_t taken, int32_t owner);
// Texture slot of a back colour's picture: 120, 134, 135, 152 for colours 1..4; 0 (no texture)
// for any other.
int32_t backTextureSlot(int32_t colour);
// Whether a body has an entry in `cardBodyLists` (colour 0..4, motif 0..200). Bodies outside
// the table are drawn directly, never cached, with no face picture when the motif is outside.
bool cardBodyCached(int32_t colour, int32_t motif);
