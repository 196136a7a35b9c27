// text_drawing: a line of text in an outline font, in one of the six colour codes.
#pragma once

#include "runtime.h"

// printText(text, x, y, colour, font, size). Result 0.
p_variant* printText(p_variant* result, int count, ...);
