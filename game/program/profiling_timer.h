// profiling_timer: the game's profiling timer (switched off in the game).
#pragma once

#include "runtime.h"

// Starts a profiling period. Result 0.
p_variant* initTimer(p_variant* result, int count, ...);
// profileMark(label): a profiling mark. Result: microseconds since initTimer, or 0.
p_variant* profileMark(p_variant* result, int count, ...);
