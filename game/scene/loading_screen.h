// loading_screen: one whole frame of the loading screen (green background, progress bar,
// "Lade...", the percentage and what is loading), shown at once.
#pragma once
#include <cstdint>

#include "runtime.h"

// drawLoading(progress, caption): the bar at progress (100 full; more is drawn as 100) and,
// once `fontText` exists, the texts; shows the frame. Leaves "decimals" at 0. Result 0.
p_variant* drawLoading(p_variant* result, int count, ...);

// The blanks in front of a line of `length` bytes that centre it roughly: base - 0.7 x length
// cut towards zero (base 3 for the percentage, 40 for the caption), never below 0.
int32_t loadingBlanks(double base, int32_t length);
// The text preceded by its blanks.
p_string loadingLine(double base, const p_string& text);

// The bar's fill for a progress: progress above 100 counts as 100; the fill's left edge stays
// at the inside's left edge, x = -0.2.
struct LoadingFill {
  double percent;
  double centreX, width;
};
LoadingFill loadingFill(double progress);
