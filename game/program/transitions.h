// transitions: the panel transition between the menu and a round.
#pragma once

#include "runtime.h"

// playTransition(phase, colour, music): draws the transition's frames. Result 0.
p_variant* playTransition(p_variant* result, int count, ...);
