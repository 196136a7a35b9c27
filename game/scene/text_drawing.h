// text_drawing: a line of text in an outline font, in one of the six colour codes, at depth -1
// of the caller's space; OpenGL state and matrix as before.
#pragma once
#include <cstdint>

#include "runtime.h"

// printText(text, x, y, colour, font, size): the line's base point at (x, y, -1), glyphs
// scaled by 0.002 x size, every "~" left out; a colour code outside 0..5 keeps the current
// colour. Leaves the 3D layer's texture selection at -1. Result 0.
p_variant* printText(p_variant* result, int count, ...);

// The colour of a text colour code; null for a code outside 0..5.
struct TextColour {
  double red, green, blue, alpha;
};
const TextColour* textColour(int32_t code);
