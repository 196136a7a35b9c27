// frame_renderer: one whole frame of the game, from the game state to "Show".
#pragma once

#include "runtime.h"

// One frame from the game state (one integer argument, read and ignored; callers pass 0);
// clears `redrawCode` first and ends with "Show". Result 0.
p_variant* drawScene(p_variant* result, int count, ...);
