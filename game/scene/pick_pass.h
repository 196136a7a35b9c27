// pick_pass: everything clickable drawn under its pick name, for the selection pass the
// caller opens with "StartTest" and closes with "EndTest".
#pragma once

#include "runtime.h"

// Draws every pickable thing of the current mode under its name; swaps nothing. Result 0.
p_variant* drawPickScene(p_variant* result, int count, ...);
// "Origin"(0, 0, -0.2): the base space of the frame. Result 0.
p_variant* resetOrigin(p_variant* result, int count, ...);
