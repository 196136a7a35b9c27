// card_bodies: the card body (face, back, edges) as a display list built on first use.
#pragma once

#include "runtime.h"

// drawCardBody(card, width, thickness, half, motif, backColour, alpha). Result 0.
p_variant* drawCardBody(p_variant* result, int count, ...);
