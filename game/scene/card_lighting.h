// card_lighting: the light the cards are drawn under.
#pragma once

#include "runtime.h"

// setupLight(n, ambient, diffuse, x, y, z): switches on OpenGL light GL_LIGHT0 + n as a
// directional light from (x, y, z) of the current model space, with the ambient and diffuse
// colours of the two packed colours (red in bits 0..7, green 8..15, blue 16..23, alpha 1) and
// white specular; the material's emission becomes black. Lighting itself is not switched on.
// Result 0.
p_variant* setupLight(p_variant* result, int count, ...);

// The four floats of an area as glLightfv and glMaterialfv take them: the address of its
// bytes, as an integer value.
int32_t floatAreaAddress(p_area_cell area);
