// card_drawing: one card where the game state puts it (lifted while hovered, turned by its
// three angles, its body drawn by card_bodies) and its blurred shadow on the table.
#pragma once
#include <cstdint>

#include "runtime.h"

// drawCard(card, pick): card number; pick 0 visible pass, 1 pick pass (the body is drawn under
// the card's number as its selection name). Undoes its own transforms. Result 0.
p_variant* drawCard(p_variant* result, int count, ...);
// drawCardShadow(card): the card's shadow square on the table plane; leaves the shadow
// texture selected. Result 0.
p_variant* drawCardShadow(p_variant* result, int count, ...);

// ---------------------------------------------------------------------------------------------
// The rules behind the drawing, as plain functions of their inputs.

// A card rises under the mouse only at rest, and during a round only while not picked.
bool cardHovered(int32_t number, int32_t moveState, int32_t pickOrder, int32_t hoverName,
                 int32_t menuMode);

// Height (table units) at which a card's shadow is cast: a hovered card counts as 300 table
// units per `cardScale` higher than it is.
double shadowHeight(double z, bool hovered, double cardScale);

// The shadow of a card cast from height h (table units) at card scale s.
struct CardShadow {
  int32_t slot;        // texture slot 23..32 (blurrier as the card rises); 0: keep the current one
  double alpha;        // darkness, fainter as the card rises
  double shiftX, shiftY;  // offset from below the card, scene units
  double side;         // side of the shadow square, scene units
};
CardShadow cardShadow(double h, double s);

// The shadow square's turn: the card's own angles, or for a card turned face up (angleY above
// 179.9) its outline turned back about y: (angleX, 0, -angleZ).
struct ShadowTurn {
  double x, y, z;
};
ShadowTurn shadowTurn(double angleX, double angleY, double angleZ);
