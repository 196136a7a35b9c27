// particles: the coloured particles that fall when a round is over.
#pragma once

#include "runtime.h"

// Makes the `spriteCount` particle records. Result 0.
p_variant* createSprites(p_variant* result, int count, ...);
// Takes every particle out of play. Result 0.
p_variant* resetSprites(p_variant* result, int count, ...);
// spawnSprite(index, x, y, z): puts particle index into play at (x, y, z). Result 0.
p_variant* spawnSprite(p_variant* result, int count, ...);
// Moves and draws the particles in play. Result: how many were drawn.
p_variant* drawSprites(p_variant* result, int count, ...);
