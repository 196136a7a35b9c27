// textured_box: a box with a top and two side pictures, drawn in immediate mode.
#pragma once

#include "runtime.h"

// drawTexturedBox(width, height, depth). Result 0.
p_variant* drawTexturedBox(p_variant* result, int count, ...);
