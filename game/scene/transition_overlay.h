// transition_overlay: the full-view fade of a screen transition, and the music fading with it.
#pragma once
#include <cstdint>

#include "runtime.h"

// drawTransition(): the overlay for `transitionArgs` and `transitionProgress`, drawn over the
// finished frame; with music on and the music flag set, the music volume for the same
// progress. Leaves "decimals" at 2. Result 0.
p_variant* drawTransition(p_variant* result, int count, ...);

// The overlay's colour for a colour code: 2 the menu's green, anything else black.
struct OverlayColour {
  double red, green, blue;
};
OverlayColour transitionColour(int32_t code);
// The overlay's alpha: phase 1 fades out (1 - progress), any other phase fades in (progress).
double transitionAlpha(int32_t phase, double progress);
// The music volume: phase 1 fades in (max x progress), any other phase out ((1 - progress) x
// max); never below 0, so a fade-out ends silent.
double transitionVolume(int32_t phase, double progress, int32_t volumeMax);
// The MCI command for a volume, the number as text with no decimals.
p_string transitionVolumeCommand(double volume);
