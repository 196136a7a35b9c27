// transition_overlay: the full-screen fade of a panel transition, and the music volume with it.
#pragma once

#include "runtime.h"

// drawTransition(): the overlay for `transitionArgs` and `transitionProgress`. Result 0.
p_variant* drawTransition(p_variant* result, int count, ...);
