// key_hit: whether a key went down in this main-loop iteration.
#pragma once

#include "runtime.h"

// keyHit(k): 1 when key k (0..200) is down in this iteration and was up in the previous one
// while the main window is in front; else 0.
p_variant* keyHit(p_variant* result, int count, ...);
