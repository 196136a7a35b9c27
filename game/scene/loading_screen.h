// loading_screen: one whole frame of the loading screen.
#pragma once

#include "runtime.h"

// drawLoading(progress, caption): the bar at progress (100 full; more is drawn as 100) and,
// once `fontText` exists, the texts; shows the frame. Result 0.
p_variant* drawLoading(p_variant* result, int count, ...);
