// link_rects: the pick rectangle over a printed line (the credits links).
#pragma once

#include "runtime.h"

// drawLinkPick(text, x, y, name, font, size). Result 0.
p_variant* drawLinkPick(p_variant* result, int count, ...);
