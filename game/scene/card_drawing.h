// card_drawing: one card (face, back, edges, hover lift) and its blurred shadow.
#pragma once

#include "runtime.h"

// drawCard(card, pick): card number; pick 0 visible pass, 1 pick pass. Result 0.
p_variant* drawCard(p_variant* result, int count, ...);
// drawCardShadow(card). Result 0.
p_variant* drawCardShadow(p_variant* result, int count, ...);
