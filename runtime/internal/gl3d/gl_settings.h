// gl_settings: the two system variables that shape the layer's projection, read afresh at every
// projection set-up: `ogldepth` (far plane, integer, default 100) and `oglw2h` (aspect ratio,
// floating, default -1: use the window's client width over height).
#pragma once
#include <cstdint>

int32_t p_gl_depth_setting();
double p_gl_w2h_setting();

