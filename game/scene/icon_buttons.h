// icon_buttons: a textured button on the overlay plane, with shadow, hover growth and pick name.
#pragma once

#include "runtime.h"

// drawIconButton(slot, x, y, width, height, red, green, blue, alpha, visible, shadow, name).
// Result 0.
p_variant* drawIconButton(p_variant* result, int count, ...);
