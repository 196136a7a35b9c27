// link_rects: the pick rectangle over a printed line (the credits links), estimated from the
// line's length and text size; nothing visible is drawn.
#pragma once
#include <cstdint>

#include "runtime.h"

// drawLinkPick(text, x, y, name, font, size): for the pick pass; the line as printText places
// it at (x, y) in overlay units; only the text's length is used, the font is not. The same
// rectangle on every window. Leaves the 3D layer's texture selection at -1. Result 0.
p_variant* drawLinkPick(p_variant* result, int count, ...);

// The rectangle over a line of `length` bytes at (x, y), text size `size`, estimated for the
// layout's aspect ratio `layoutAspect` (16:9): the centre in overlay units, then width and
// height in text units, which are `scale` overlay units each.
struct LinkRect {
  double centreX, centreY;
  double width, height;
  double scale;
};
LinkRect linkRect(int32_t length, double x, double y, double size, double layoutAspect);
