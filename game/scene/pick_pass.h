// pick_pass: everything clickable drawn under its pick name, for the selection pass the
// caller opens with "StartTest" and closes with "EndTest".
#pragma once

#include "runtime.h"

// Draws every pickable thing of the current mode under its name, with the frame's own
// transforms and sizes (a hovered card or button in its hovered shape): first the overlay, the
// round's end buttons 645 and 681, in the menu the icons 648 to 650 and the credits links 1024
// to 1028, and always the close button 645, all in front of every card, as the frame shows
// them; then the cards 1 to `cardsInPlay`. Draws no picture and swaps nothing; leaves the
// buffers cleared and the model-view matrix selected. Result 0.
p_variant* drawPickScene(p_variant* result, int count, ...);
// "Origin"(0, 0, -0.2): the base space of the frame. Result 0.
p_variant* resetOrigin(p_variant* result, int count, ...);
